#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

struct ImDrawList;

namespace engine {

// Draws the UI's symbols (see UiIconNames) as vector shapes, so they stay sharp at any
// window size: each fills the largest square centred in its box, in `ink` (gold symbols such
// as the coin and the star take their own colour, darkened by a grey ink).
class UiIconPainter {
  public:
    // `box` in ImGui's y-down screen points. False for a name it does not know.
    static bool Paint(ImDrawList& draw, std::string_view name, const Rect& box, Color ink);
};

}  // namespace engine
