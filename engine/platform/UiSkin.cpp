#include "engine/platform/UiSkin.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kCoversScreen = 0.9f;  // of the screen's width and height
constexpr float kPanelArea = 0.03f;    // of the screen's area: smaller images cast no shadow
constexpr float kThinnest = 6.0f;      // points: thinner strips keep square ends
constexpr float kOpaqueEnough = 0.5f;  // fainter faces cast no shadow
// One corner for all, so that faces stacked on one another (a lock over a card) line up.
constexpr float kCorner = 14.0f;  // canvas units
}  // namespace

UiSkin::Face UiSkin::FaceFor(const Rect& rect, Vector2 screen, float scale, float alpha,
                             bool widget) {
    Face face;
    const float shortSide = std::min(rect.width, rect.height);
    if (shortSide < kThinnest) return face;
    if (rect.width >= screen.x * kCoversScreen && rect.height >= screen.y * kCoversScreen)
        return face;
    face.rounding = std::min(kCorner * scale, shortSide * 0.5f);
    const bool big = rect.width * rect.height >= screen.x * screen.y * kPanelArea;
    face.shadow = alpha >= kOpaqueEnough && (widget || big);
    return face;
}

Rect UiSkin::Pressed(const Rect& rect, Vector2 centre) {
    const float k = kPressedScale;
    return {centre.x + (rect.x - centre.x) * k, centre.y + (rect.y - centre.y) * k, rect.width * k,
            rect.height * k};
}

}  // namespace engine
