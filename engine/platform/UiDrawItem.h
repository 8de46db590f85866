#pragma once

#include "engine/math/Rect.h"

namespace engine {

class Component;

// One thing the UI pass paints: a graphic, or the stock look of a widget that has no image
// of its own, with its rectangle in screen points (origin bottom left) and the alpha of the
// canvas groups above it.
struct UiDrawItem {
    enum class Kind { Image, RawImage, Text, Button, Toggle, Slider, InputField };

    Kind kind = Kind::Image;
    const Component* component = nullptr;
    Rect screenRect;
    float groupAlpha = 1.0f;
};

}  // namespace engine
