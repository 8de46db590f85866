#pragma once

#include <unordered_map>

#include "engine/math/Rect.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace contentcheck {

// The order the UI is drawn and hit-tested in (as UiInput does it): higher root-canvas
// sortingOrder on top, then later in hierarchy order. Numbered once per state.
class DrawOrder {
  public:
    explicit DrawOrder(engine::World& world);

    // Whether `upper` is drawn over `lower`; never true for an ancestor over its descendant or
    // the other way round, as neither hides the other.
    bool Above(const engine::GameObject& upper, const engine::GameObject& lower) const;
    static bool IsInside(const engine::GameObject& object, const engine::GameObject& ancestor);

    // The object's rectangle in screen points, and whether it spans (nearly) the whole screen.
    static engine::Rect ScreenRectOf(const engine::GameObject& object);
    bool IsFullScreen(const engine::Rect& rect) const;

  private:
    int IndexOf(const engine::GameObject& object) const;

    std::unordered_map<const engine::GameObject*, int> index_;
    engine::Rect screen_;
};

}  // namespace contentcheck
