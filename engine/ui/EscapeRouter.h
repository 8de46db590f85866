#pragma once

#include "engine/core/WorldService.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Button;

// Escape goes back: on its key (or the gamepad button) it clicks the Button of the topmost
// EscapeButton a player could click there, so the top dialog closes, a menu goes back, and a
// play screen pauses. Topmost is the hit test's order: higher root-canvas sortingOrder, then
// later in the hierarchy. A marked button that is inactive, not interactable, or covered at
// its centre by another widget is passed over; with none left, Escape does nothing.
class EscapeRouter : public WorldService {
  public:
    KeyCode key = KeyCode::Escape;
    GamepadButton pad = GamepadButton::Start;

    explicit EscapeRouter(World& world) : WorldService(world) {}

    // The button Escape would click now, or null.
    Button* Target() const;
    // Clicks it; returns whether there was one.
    bool Back();

    void BeginFrame() override;
};

}  // namespace engine
