/*
 * Lists the known symbol names and works out which symbol an image asks for; IconOf does not check
 * the name against the list.
 */
#include "engine/ui/UiIconNames.h"

#include <algorithm>
#include <array>

#include "engine/ui/Image.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 18> kNames{
    "coin", "fuel", "nitro", "map", "pause", "phone", "lock", "star",  "gear",
    "back", "play", "car",   "dog", "cart",  "close", "home", "retry", "next",
};
}  // namespace

std::span<const std::string_view> UiIconNames::All() {
    return kNames;
}

bool UiIconNames::Known(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string_view UiIconNames::IconOf(const Image& image) {
    // The icon field wins over the sprite; otherwise "icon:coin" gives "coin".
    if (!image.icon.empty()) return image.icon;
    std::string_view sprite = image.sprite;
    if (sprite.starts_with(kSpritePrefix)) return sprite.substr(kSpritePrefix.size());
    return {};
}

bool UiIconNames::DrawsFace(const Image& image) {
    // Depends on the sprite alone, so an image with its icon field set and an ordinary sprite
    // keeps its face.
    return !std::string_view(image.sprite).starts_with(kSpritePrefix);
}

}  // namespace engine
