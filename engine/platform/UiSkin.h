#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The look of the UI's faces, worked out from what an image is and where it sits: panels,
// windows and buttons get rounded corners and a soft shadow below them; what covers the
// screen (backgrounds, dimming veils) and thin strips stay square and flat. A held button's
// face (and all drawn on it) shrinks a little towards its centre. Sizes are in screen points.
class UiSkin {
  public:
    struct Face {
        float rounding = 0.0f;
        bool shadow = false;
    };

    // `scale`: screen points per canvas unit; `widget`: the image is a button's own face.
    static Face FaceFor(const Rect& rect, Vector2 screen, float scale, float alpha, bool widget);
    // How far the shadow falls below and spreads around a face.
    static float ShadowOffset(float scale) { return 4.0f * scale; }
    static float ShadowSpread(float scale) { return 10.0f * scale; }

    static constexpr float kPressedScale = 0.95f;
    // `rect` shrunk about `centre` as a held button's parts are.
    static Rect Pressed(const Rect& rect, Vector2 centre);
};

}  // namespace engine
