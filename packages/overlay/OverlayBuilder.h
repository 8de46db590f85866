#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

// Builds the on-screen pieces the service stand-ins draw themselves (dialogs, notices): a root
// canvas above the game's screens, panels, labels and buttons, laid out on the canvas's
// 1280 x 720 reference.
class OverlayBuilder {
  public:
    // A root canvas that survives scene loads, drawn over everything below `sortingOrder`.
    static engine::GameObject& Canvas(engine::World& world, const std::string& name,
                                      int sortingOrder);
    // A rectangle of `color`; `size` zero with `stretch` fills the parent.
    static engine::GameObject& Panel(engine::GameObject& parent, const std::string& name,
                                     engine::Vector2 position, engine::Vector2 size,
                                     engine::Color color, bool stretch = false);
    static engine::Text& Label(engine::GameObject& parent, const std::string& name,
                               const std::string& text, engine::Vector2 position,
                               engine::Vector2 size, int fontSize);
    static engine::GameObject& Button(engine::GameObject& parent, const std::string& name,
                                      const std::string& caption, engine::Vector2 position,
                                      engine::Vector2 size, engine::Color color,
                                      std::function<void()> onClick);
};
