/*
 * Answers which of two UI objects covers the other and whether a rectangle fills the screen. The
 * constructor numbers the whole hierarchy and stores the screen size, and later questions are
 * answered from that snapshot. Objects created afterwards have no number, so a changed world needs
 * a new DrawOrder.
 */
#include "tools/contentcheck/DrawOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace contentcheck {

namespace {

// A panel inset by a frame of up to a tenth of the screen still reads as a whole screen.
constexpr float kFullScreenShare = 0.9f;

// Numbers depth first, a parent before its children and earlier siblings with all their
// descendants before later ones.
void Number(const engine::GameObject& object,
            std::unordered_map<const engine::GameObject*, int>& index) {
    // The right side is evaluated before the new entry is inserted, so the first object gets 0.
    index[&object] = static_cast<int>(index.size());
    for (const engine::GameObject* child : object.children()) Number(*child, index);
}

// The root canvas decides, so a nested canvas's own order has no effect here. An object outside
// any canvas ranks as order 0.
int SortingOrderOf(const engine::GameObject& object) {
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas().sortingOrder : 0;
}

float Overlap(float lowA, float highA, float lowB, float highB) {
    return std::max(0.0f, std::min(highA, highB) - std::max(lowA, lowB));
}

}  // namespace

DrawOrder::DrawOrder(engine::World& world) {
    for (const engine::GameObject* root : world.roots()) Number(*root, index_);
    const engine::DeviceFacts& facts = world.Service<engine::Device>().facts();
    screen_ = engine::Rect{0.0f, 0.0f, static_cast<float>(facts.screenWidth),
                           static_cast<float>(facts.screenHeight)};
}

// Gives -1 for an object that was not numbered, which places it below the numbered ones of equal
// sorting order.
int DrawOrder::IndexOf(const engine::GameObject& object) const {
    auto it = index_.find(&object);
    return it == index_.end() ? -1 : it->second;
}

bool DrawOrder::IsInside(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

bool DrawOrder::Above(const engine::GameObject& upper, const engine::GameObject& lower) const {
    if (IsInside(upper, lower) || IsInside(lower, upper)) return false;
    const int sortUpper = SortingOrderOf(upper), sortLower = SortingOrderOf(lower);
    if (sortUpper != sortLower) return sortUpper > sortLower;
    return IndexOf(upper) > IndexOf(lower);
}

// Without a RectTransform, the canvas rectangle is scaled to the screen: at scale 2, a width of
// 100 becomes 200.
engine::Rect DrawOrder::ScreenRectOf(const engine::GameObject& object) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) return rect->ScreenRect();
    const engine::Rect r = engine::RectTransform::CanvasRectOf(object);
    const float scale = engine::RectTransform::ScaleAt(object);
    return engine::Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// Only the part on the screen counts, and each axis must pass by itself: on a screen 1000 wide, a
// rectangle from -200 to 850 covers 850, short of the 900 needed.
bool DrawOrder::IsFullScreen(const engine::Rect& rect) const {
    return Overlap(rect.xMin(), rect.xMax(), screen_.xMin(), screen_.xMax()) >=
               kFullScreenShare * screen_.width &&
           Overlap(rect.yMin(), rect.yMax(), screen_.yMin(), screen_.yMax()) >=
               kFullScreenShare * screen_.height;
}

}  // namespace contentcheck
