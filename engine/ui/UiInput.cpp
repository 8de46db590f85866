/*
 * Finds the UI object under a point and turns presses and releases into taps. Raycasts gather the
 * objects that catch rays and sort them topmost first; the hit's nearest Selectable then takes the
 * tap. BeginFrame feeds the mouse and touches to TrackPointer, which remembers in pressedObject_
 * where each pointer went down. Tap skips the raycast and operates a given object directly,
 * explaining any refusal.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EscapeRouter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

constexpr int kMousePointer = -1;  // fingers use their ids from 0 up

bool CatchesRays(const GameObject& object) {
    for (const Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    // An enabled widget catches rays without any graphic, and even when it is not interactable, so
    // it still covers what lies below.
    for (const Selectable* s : object.GetComponents<Selectable>())
        if (s->enabled()) return true;
    return false;
}

// Depth-first position of every object, roots in world order: the order things are drawn.
void NumberHierarchy(const GameObject& object, std::unordered_map<const GameObject*, int>& order) {
    // The right side is evaluated before the map gains its entry, so the first root gets 0 and a
    // parent gets a lower number than its children.
    order[&object] = static_cast<int>(order.size());
    for (const GameObject* child : object.children()) NumberHierarchy(*child, order);
}

int SortingOrderOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas ? canvas->rootCanvas().sortingOrder : 0;
}

Vector2 TapPointOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().center() : Vector2::Zero();
}

}  // namespace

UiInput::UiInput(World& world) : WorldService(world) {
    // Made first, so that its frame latch runs before this service reads it.
    world.Service<InputState>();
    // Escape goes back on every screen that has a canvas.
    world.Service<EscapeRouter>();
}

std::vector<GameObject*> UiInput::RaycastAll(Vector2 screenPoint) const {
    std::vector<GameObject*> hits;
    for (RectTransform* rect : world().FindObjectsOfType<RectTransform>()) {
        GameObject& object = rect->gameObject();
        if (!CatchesRays(object) || !Canvas::IsShown(object) ||
            !CanvasGroup::BlocksRaycastsAt(object) || !rect->ScreenRect().Contains(screenPoint))
            continue;
        hits.push_back(&object);
    }
    // Numbering walks the whole world, so it is left out when there is nothing to sort.
    if (hits.size() < 2) return hits;
    std::unordered_map<const GameObject*, int> order;
    for (const GameObject* root : world().roots()) NumberHierarchy(*root, order);
    std::sort(hits.begin(), hits.end(), [&](const GameObject* a, const GameObject* b) {
        const int sa = SortingOrderOf(*a), sb = SortingOrderOf(*b);
        // A higher canvas order wins, 1000 before 0; within equal orders the later drawn object
        // comes first, such as a label before the button holding it.
        if (sa != sb) return sa > sb;
        return order[a] > order[b];
    });
    return hits;
}

GameObject* UiInput::Raycast(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool UiInput::Reachable(const Selectable& widget) const {
    const GameObject& object = widget.gameObject();
    if (!widget.IsInteractable() || !Canvas::IsShown(object)) return false;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return false;
    // Climbs from the topmost hit, so a label inside the widget counts as the widget, while an
    // object from another branch covering its centre makes it unreachable.
    for (const GameObject* o = Raycast(rect->ScreenRect().center()); o; o = o->parent())
        if (o == &object) return true;
    return false;
}

Selectable* UiInput::Hovered() const {
    const Vector2 mouse = world().Service<InputState>().mousePosition();
    GameObject* hit = Raycast(mouse);
    Selectable* widget = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
    // Only the nearest widget above the hit is considered; if it cannot be operated, the search
    // does not go on to one further up.
    return widget && widget->IsInteractable() ? widget : nullptr;
}

GameObject* UiInput::TapAt(Vector2 screenPoint) {
    GameObject* hit = Raycast(screenPoint);
    if (!hit) return nullptr;
    if (Selectable* handler = hit->GetComponentInParent<Selectable>();
        handler && handler->IsInteractable() && Canvas::IsShown(handler->gameObject()))
        handler->OnTap(screenPoint);
    // The hit is returned even when no widget took the tap, so the caller can tell UI from empty
    // space.
    return hit;
}

bool UiInput::Tap(GameObject& object, std::string* reason) {
    auto refuse = [&](std::string why) {
        if (reason) *reason = "cannot tap: " + why;
        return false;
    };
    if (!object.activeInHierarchy()) return refuse(object.Path() + " is inactive");
    Selectable* widget = object.GetComponent<Selectable>();
    if (!widget) return refuse(object.Path() + " has no Button, Toggle, Slider or InputField");
    if (std::string why = widget->WhyNotInteractable(); !why.empty()) return refuse(why);
    if (!CanvasGroup::BlocksRaycastsAt(object))
        return refuse("a CanvasGroup above " + object.Path() + " lets taps through");
    // An object outside any canvas is let through here; the check applies only where there is a
    // canvas to be hidden.
    if (object.GetComponentInParent<Canvas>() && !Canvas::IsShown(object))
        return refuse("the Canvas above " + object.Path() + " is disabled");
    // Taps the middle of the rectangle, so a slider tapped this way goes to its halfway value.
    widget->OnTap(TapPointOf(object));
    if (reason) reason->clear();
    return true;
}

void UiInput::BeginFrame() {
    const InputState& input = world().Service<InputState>();
    TrackPointer(kMousePointer, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
                 input.mousePosition());
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Canceled) {
            // A cancelled touch forgets its press, so it cannot end in a tap.
            pressedObject_.erase(touch.fingerId);
            continue;
        }
        TrackPointer(touch.fingerId, touch.phase == TouchPhase::Began,
                     touch.phase == TouchPhase::Ended, touch.position);
    }
}

void UiInput::TrackPointer(int pointer, bool pressed, bool released, Vector2 position) {
    // The press is handled before the release, so both arriving in one frame still make a tap. A
    // press on empty space clears what the pointer had pressed before.
    if (pressed) {
        GameObject* hit = Raycast(position);
        if (hit)
            pressedObject_[pointer] = hit->id();
        else
            pressedObject_.erase(pointer);
    }
    if (!released) return;
    auto pressedOn = pressedObject_.find(pointer);
    if (pressedOn == pressedObject_.end()) return;
    const uint64_t pressedId = pressedOn->second;
    // Forgotten before the tap runs, so one press gives at most one tap; releasing over a
    // different object gives none.
    pressedObject_.erase(pressedOn);
    GameObject* hit = Raycast(position);
    if (hit && hit->id() == pressedId) TapAt(position);
}

}  // namespace engine
