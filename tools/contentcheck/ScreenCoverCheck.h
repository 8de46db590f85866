#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "tools/contentcheck/ContentProblem.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace contentcheck {

// Whether a screen leaves another screen's widgets visible or clickable. A screen is a
// full-screen backdrop image (shown, not see-through), or a full-screen panel that the
// click leading to this state opened. Every interactive widget of another screen within its
// area, drawn beneath a backdrop or shown before the click opened a panel (whatever the draw
// order), must lose its taps to the screen (the hit test at its centre lands elsewhere) and
// be hidden by an image of at least kHidingAlpha drawn over it. A widget that no screen
// covers is on the top screen and must take its own taps.
class ScreenCoverCheck {
  public:
    static constexpr float kHidingAlpha = 0.6f;     // a dimming backdrop hides what lies below
    static constexpr float kBackdropAlpha = 0.05f;  // below this an image is not a backdrop

    struct State {
        std::string scene;
        std::string context;                       // "at start", "after clicking ..."
        std::vector<engine::GameObject*> opened;   // panels the click made shown
        std::unordered_set<uint64_t> shownBefore;  // object ids shown before the click
    };

    static void Check(engine::World& world, const State& state, std::vector<ContentProblem>& out);
};

}  // namespace contentcheck
