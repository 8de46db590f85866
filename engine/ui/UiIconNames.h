#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

class Image;

// The symbols the UI draws in code, by the names scene data gives them: an Image's `icon`
// field, or its sprite "icon:NAME" for a symbol with no face behind it.
class UiIconNames {
  public:
    static constexpr std::string_view kSpritePrefix = "icon:";

    static std::span<const std::string_view> All();
    static bool Known(std::string_view name);

    // The symbol an image shows (empty when none), and whether its coloured face is drawn
    // behind it (not for an "icon:" sprite).
    static std::string_view IconOf(const Image& image);
    static bool DrawsFace(const Image& image);
};

}  // namespace engine
