#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The rectangle of a UI object, laid out inside its parent's rectangle. Units are those of
// the root Canvas (see Canvas for how they map to screen points); y grows upwards and the
// origin is the bottom-left corner, as for screen points.
//
// Layout: the anchors pick a region of the parent's rectangle (0..1 on each side); the
// rectangle is that region grown by sizeDelta, and it is placed so that its pivot sits at the
// anchors' pivot-weighted point moved by anchoredPosition. A root Canvas's own rectangle is
// the whole canvas whatever its values say; objects without a RectTransform pass their
// parent's rectangle through. Transform scale and rotation play no part.
class RectTransform final : public Component {
  public:
    Vector2 anchoredPosition = Vector2::Zero();
    Vector2 sizeDelta = {100.0f, 100.0f};
    Vector2 anchorMin = {0.5f, 0.5f};
    Vector2 anchorMax = {0.5f, 0.5f};
    Vector2 pivot = {0.5f, 0.5f};

    // This rectangle inside the given parent rectangle.
    Rect PlaceIn(const Rect& parent) const;
    // In root-canvas units.
    Rect CanvasRect() const;
    // In screen points.
    Rect ScreenRect() const;

    // The rectangle that children of `object` are laid out in, in root-canvas units.
    static Rect CanvasRectOf(const GameObject& object);
    // Screen points per root-canvas unit at `object` (1 outside any canvas).
    static float ScaleAt(const GameObject& object);
};

}  // namespace engine
