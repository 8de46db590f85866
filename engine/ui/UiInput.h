#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class Selectable;

// Taps on the world's UI, from the pointer (mouse button 0 and fingers, pressed and released
// over the same widget) or from code and scripts.
//
// Hit test: every active object with a RectTransform under a shown Canvas that carries an
// enabled raycast-target Graphic or an enabled Selectable, whose canvas groups block
// raycasts, and whose screen rectangle holds the point. Topmost first: higher root-canvas
// sortingOrder, then later in hierarchy order (later siblings are drawn over earlier ones,
// children over their parents). The topmost hit takes the tap and hands it to the nearest
// Selectable on it or above it, which acts only when interactable: a disabled button still
// swallows a tap meant for what lies underneath.
class UiInput : public WorldService {
  public:
    explicit UiInput(World& world);

    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;  // topmost hit or null
    // Whether a player could click the widget: it is interactable and shown, and the hit test
    // at the centre of its rectangle lands on it or inside it (nothing covers it there).
    bool Reachable(const Selectable& widget) const;
    // The interactable widget a click at the mouse pointer would press, or null: what is drawn
    // hovered (and pressed while the left button is held).
    Selectable* Hovered() const;

    // Taps the topmost widget under the point; returns the object hit, or null.
    GameObject* TapAt(Vector2 screenPoint);
    // Taps this widget as a script's "tap PATH" does, without hit testing: refuses an
    // inactive, disabled, non-interactable or hidden widget, or one that a canvas group locks,
    // and then says why in `reason` (when given).
    bool Tap(GameObject& object, std::string* reason = nullptr);

    void BeginFrame() override;  // pointer presses latched by InputState this frame

  private:
    void TrackPointer(int pointer, bool pressed, bool released, Vector2 position);

    std::map<int, uint64_t> pressedObject_;  // pointer -> id of the object pressed on
};

}  // namespace engine
