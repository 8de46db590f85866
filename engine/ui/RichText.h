#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A text's markup (<b>, <i>, <color=...>, <size=...>, <material=...>; see Text) read into
// runs of one look each, for drawing. Tags nest: a closing tag returns to the look outside it.
// A closing tag with nothing open, or a colour or size that does not read, leaves the look as
// it is; the runs' texts together are always Text::StripRichText of the input.
class RichText {
  public:
    struct Run {
        std::string text;
        Color color;
        float size = 0.0f;  // in the text's own units (its fontSize where no <size> applies)
        bool bold = false;
        bool italic = false;
    };

    static std::vector<Run> Parse(std::string_view text, Color color, float size);
    // "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, yellow, orange, white...).
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
