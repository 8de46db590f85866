#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label. With supportRichText the text may carry <b>, <i>, <color=...>, <size=...>
// and <material=...> tags (and their closing forms); PlainText is what a reader sees.
class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    bool supportRichText = true;

    std::string PlainText() const { return supportRichText ? StripRichText(text) : text; }
    // Removes the tags named above; anything else in angle brackets stays as written.
    static std::string StripRichText(std::string_view text);
};

}  // namespace engine
