/*
 * Flattens the UI hierarchy into a list in painting order, where later items cover earlier ones.
 * Collect numbers the objects, sorts the root canvases and walks each one depth first through
 * CollectObject. That walk drops a whole subtree as soon as its top is hidden, and asks
 * HasOwnImages whether a widget needs its stock look. Items point at live components, so the list
 * must not outlive them.
 */
#include "engine/platform/UiDrawOrder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Numbers parents before children. The size is read before the new entry is inserted, so the first
// object gets 0, the next 1, and so on.
void NumberHierarchy(const GameObject& object, std::unordered_map<const GameObject*, int>& order) {
    order[&object] = static_cast<int>(order.size());
    for (const GameObject* child : object.children()) NumberHierarchy(*child, order);
}

// Canvas units times the canvas scale give screen points: x 10 and width 100 at scale 2 become 20
// and 200.
Rect ScreenRectOf(const GameObject& object) {
    const Rect r = RectTransform::CanvasRectOf(object);
    const float scale = RectTransform::ScaleAt(object);
    return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

template <class T>
bool HasEnabled(const GameObject& object) {
    for (const T* c : object.GetComponents<T>())
        if (c->enabled()) return true;
    return false;
}

}  // namespace

std::vector<UiDrawItem> UiDrawOrder::Collect(const World& world) {
    std::unordered_map<const GameObject*, int> order;
    for (const GameObject* root : world.roots()) NumberHierarchy(*root, order);
    std::vector<const Canvas*> roots;
    for (const Canvas* canvas : world.FindObjectsOfType<Canvas>())
        if (canvas->isRootCanvas() && canvas->isActiveAndEnabled() && !canvas->destroyed())
            roots.push_back(canvas);
    // Objects have distinct hierarchy numbers, so equal sorting orders still give a fixed result
    // although std::sort is not stable.
    std::sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return order[&a->gameObject()] < order[&b->gameObject()];
    });
    std::vector<UiDrawItem> items;
    for (const Canvas* canvas : roots) CollectObject(canvas->gameObject(), items);
    return items;
}

void UiDrawOrder::CollectObject(const GameObject& object, std::vector<UiDrawItem>& out) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    // Canvases met on the way down are checked too, so a disabled nested canvas hides its subtree.
    // Its sortingOrder is not consulted here; it paints at its place in the hierarchy.
    for (const Canvas* canvas : object.GetComponents<Canvas>())
        if (!canvas->enabled()) return;
    const float alpha = CanvasGroup::AlphaAt(object);
    if (alpha <= 0.0f) return;  // a group at zero hides everything below it
    const Rect rect = ScreenRectOf(object);
    // Every item of one object shares the rectangle and alpha worked out above; only the
    // component's own enabled flag is left to check.
    auto add = [&](UiDrawItem::Kind kind, const Component& component) {
        if (component.enabled()) out.push_back({kind, &component, rect, alpha});
    };
    // Decided once per object. Without the stock look, the loop below still takes Image and
    // RawImage but skips the four widget kinds.
    const bool stockLook = object.GetComponent<RectTransform>() && !HasOwnImages(object);
    for (const auto& owned : object.components()) {
        const Component& c = *owned;
        if (dynamic_cast<const Image*>(&c))
            add(UiDrawItem::Kind::Image, c);
        else if (dynamic_cast<const RawImage*>(&c))
            add(UiDrawItem::Kind::RawImage, c);
        else if (!stockLook)
            continue;
        else if (dynamic_cast<const Button*>(&c))
            add(UiDrawItem::Kind::Button, c);
        else if (dynamic_cast<const Toggle*>(&c))
            add(UiDrawItem::Kind::Toggle, c);
        else if (dynamic_cast<const Slider*>(&c))
            add(UiDrawItem::Kind::Slider, c);
        else if (dynamic_cast<const InputField*>(&c))
            add(UiDrawItem::Kind::InputField, c);
    }
    // Text goes over the widget it labels, so after the object's other graphics.
    for (const Text* text : object.GetComponents<Text>()) add(UiDrawItem::Kind::Text, *text);
    for (const GameObject* child : object.children()) CollectObject(*child, out);
}

// Searches the object and everything active below it, stopping at the first enabled image.
// activeSelf is enough for the children, because CollectObject has already found the starting
// object active in the hierarchy.
bool UiDrawOrder::HasOwnImages(const GameObject& object) {
    if (HasEnabled<Image>(object) || HasEnabled<RawImage>(object)) return true;
    for (const GameObject* child : object.children())
        if (child->activeSelf() && HasOwnImages(*child)) return true;
    return false;
}

}  // namespace engine
