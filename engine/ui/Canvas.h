#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// The root of a UI tree, drawn over the scene. A root canvas (one with no canvas above it)
// covers the whole screen of the world's Device. Its layout is in canvas units scaled from
// the reference resolution: scaleFactor is the geometric blend of screen width over reference
// width and screen height over reference height, weighted by matchWidthOrHeight (0 width,
// 1 height), so on a screen of the reference size one unit is one screen point. With
// screenMatchMode Expand the scale is the smaller of the two ratios instead: the whole reference
// rectangle stays on every screen, and the spare room goes to the sides or to top and bottom.
// The player's UiScale multiplies the result (a larger one only while the canvas keeps 85% of
// its reference size), so everything on it grows or shrinks together.
// A disabled canvas hides, and so takes no taps for, everything below it. Between canvases a
// higher sortingOrder is drawn on top; nested canvases take their root's order.
class Canvas final : public Component {
  public:
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

    int sortingOrder = 0;
    Vector2 referenceResolution = {1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    bool isRootCanvas() const;
    const Canvas& rootCanvas() const;
    float scaleFactor() const;  // screen points per canvas unit
    Vector2 size() const;       // of a root canvas, in canvas units

    // Whether every canvas on and above `object` is enabled, and there is at least one.
    static bool IsShown(const GameObject& object);

    void Awake() override;

  private:
    float ReferenceScale() const;  // screen against reference resolution only
};

}  // namespace engine
