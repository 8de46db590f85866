/*
 * Works out UI rectangles on demand, caching nothing. CanvasRectOf climbs the parents to a root
 * canvas, or to the device screen when there is none, and PlaceIn then lays out one level at a
 * time on the way back down. ScreenRect multiplies that result by the root canvas's scale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

// In an 800 by 600 parent at the origin, centred anchors and pivot, sizeDelta 100 by 100 and
// anchoredPosition (10, 0) put the pivot at (410, 300) and the low corner at (360, 250).
Rect RectTransform::PlaceIn(const Rect& parent) const {
    const Vector2 parentMin = parent.position();
    const Vector2 anchorLow = parentMin + Vector2::Scale(parent.size(), anchorMin);
    const Vector2 anchorHigh = parentMin + Vector2::Scale(parent.size(), anchorMax);
    // Equal anchors make sizeDelta the whole size; anchors 0 and 1 with a sizeDelta of -24 give
    // the parent's extent less 24.
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vector2 pivotAt =
        anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot) + anchoredPosition;
    const Vector2 low = pivotAt - Vector2::Scale(size, pivot);
    return Rect{low.x, low.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
    return CanvasRectOf(gameObject());
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const float scale = ScaleAt(gameObject());
    return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Rect RectTransform::CanvasRectOf(const GameObject& object) {
    // This ends the climb, and comes before the object's own RectTransform is looked at so that
    // its values cannot shift the canvas.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return Rect{0.0f, 0.0f, canvas->size().x, canvas->size().y};
    Rect parent;
    if (object.parent()) {
        parent = CanvasRectOf(*object.parent());
    } else {
        const DeviceFacts& screen = object.world().Service<Device>().facts();
        parent = Rect{0.0f, 0.0f, static_cast<float>(screen.screenWidth),
                      static_cast<float>(screen.screenHeight)};
    }
    const RectTransform* own = object.GetComponent<RectTransform>();
    return own ? own->PlaceIn(parent) : parent;
}

float RectTransform::ScaleAt(const GameObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas ? canvas->rootCanvas().scaleFactor() : 1.0f;
}

HT_REFLECT(RectTransform, Component) {
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
}

}  // namespace engine
