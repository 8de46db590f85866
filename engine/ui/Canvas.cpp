/*
 * Works out how many screen points a canvas unit covers and whether an object's canvases are
 * enabled. scaleFactor multiplies ReferenceScale by the player's UiScale within a limit, and size
 * divides the screen by the result. The resolution settings are read from the root canvas, so
 * nested canvases share its scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiScale.h"

namespace engine {

namespace {
Vector2 ScreenSize(World& world) {
    const DeviceFacts& facts = world.Service<Device>().facts();
    return {static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}
}  // namespace

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Each canvas met on the way up replaces the last, so the topmost wins, disabled or not.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

// A larger player scale stops where the canvas would lose more than kLeastRoom of its
// reference size on an axis: centred windows would otherwise run off the screen, taking their
// own settings out of reach.
float Canvas::scaleFactor() const {
    constexpr float kLeastRoom = 0.85f;
    const float reference = ReferenceScale();
    const UiScale* player = world().FindService<UiScale>();
    float factor = player ? player->factor() : 1.0f;
    if (factor > 1.0f) {
        const Vector2 screen = ScreenSize(world());
        const Vector2 design = rootCanvas().referenceResolution * reference;
        if (design.x > 0.0f && design.y > 0.0f) {
            // With a 1280x720 reference on a 1600x720 screen in Expand mode, the reference scale
            // is 1 and the ratios are 1.25 and 1. Room is 1 / 0.85, about 1.18, so a player factor
            // of 1.5 is cut to 1.18.
            const float room = Mathf::Min(screen.x / design.x, screen.y / design.y) / kLeastRoom;
            // Room can fall below 1 when the blended scale already overflows an axis; the Max
            // keeps this limit from shrinking the canvas below its reference scale.
            factor = Mathf::Min(factor, Mathf::Max(room, 1.0f));
        }
    }
    return reference * factor;
}

float Canvas::ReferenceScale() const {
    const Canvas& root = rootCanvas();
    const Vector2 screen = ScreenSize(world());
    const Vector2 reference = root.referenceResolution;
    // Guards the divisions and logarithms below, which need positive sizes.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    if (root.screenMatchMode == ScreenMatchMode::Expand)
        return Mathf::Min(screen.x / reference.x, screen.y / reference.y);
    // Averaging logarithms makes opposite ratios cancel: at weight 0.5, double width and half
    // height give exp(0) = 1, where a plain average gives 1.25.
    const float logWidth = Mathf::Log(screen.x / reference.x);
    const float logHeight = Mathf::Log(screen.y / reference.y);
    return Mathf::Exp(
        Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(root.matchWidthOrHeight)));
}

Vector2 Canvas::size() const {
    return ScreenSize(world()) / scaleFactor();
}

bool Canvas::IsShown(const GameObject& object) {
    bool any = false;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const Canvas* c : o->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    }
    return any;
}

void Canvas::Awake() {
    // Pointer presses reach the widgets once a canvas exists.
    world().Service<UiInput>();
    world().Service<UiScale>();
}

HT_REFLECT(Canvas, Component) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.Field("screenMatchMode", &Canvas::screenMatchMode);
}

}  // namespace engine
