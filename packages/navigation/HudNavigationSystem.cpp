/*
 * Keeps the list of enabled elements and, after each frame's updates, turns every element's world
 * position into a distance, a screen position and, given an indicatorRoot, a UI icon with a label.
 * The placing step writes read-outs on the element that the showing step then reads, so their
 * order matters. Icons are made on first need, cached per element in indicators_, and destroyed
 * when the element is hidden or unregistered.
 */
#include "packages/navigation/HudNavigationSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/navigation/EdgeClamp.h"
#include "packages/navigation/HudNavigationElement.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

HudNavigationSystem* HudNavigationSystem::FindIn(const engine::World& world) {
    for (HudNavigationSystem* system : world.FindObjectsOfType<HudNavigationSystem>())
        if (system->isActiveAndEnabled()) return system;
    return nullptr;
}

void HudNavigationSystem::Register(HudNavigationElement& element) {
    // An element belongs to one system at a time, so the former holder drops it, icon included,
    // before this one takes it.
    if (element.system_ && element.system_ != this) element.system_->Unregister(element);
    element.system_ = this;
    if (!IsRegistered(element)) elements_.push_back(&element);
}

void HudNavigationSystem::Unregister(HudNavigationElement& element) {
    std::erase(elements_, &element);
    // Cleared only when it points here, so a call on a system that does not hold the element
    // leaves its real link intact.
    if (element.system_ == this) element.system_ = nullptr;
    element.indicatorVisible_ = false;
    DropIndicator(element);
}

bool HudNavigationSystem::IsRegistered(const HudNavigationElement& element) const {
    return std::find(elements_.begin(), elements_.end(), &element) != elements_.end();
}

// Elements of the same scene may have been enabled before this system was.
void HudNavigationSystem::OnEnable() {
    for (HudNavigationElement* element : world().FindObjectsOfType<HudNavigationElement>()) {
        // An element that names another system is left to it; one that names none joins here,
        // moving over if another system held it.
        const bool free = !element->navigationSystem || element->navigationSystem == this;
        if (free && element->isActiveAndEnabled()) Register(*element);
    }
}

void HudNavigationSystem::OnDisable() {
    // Walks a copy, because Unregister erases from elements_ and would invalidate the iterators of
    // a loop over it.
    for (HudNavigationElement* element : std::vector<HudNavigationElement*>(elements_))
        Unregister(*element);
}

void HudNavigationSystem::LateUpdate() {
    for (HudNavigationElement* element : elements_) {
        // Must come before ShowIndicator, which prints this value in the label.
        element->distanceToPlayer_ = DistanceFromPlayer(*element);
        PlaceIndicator(*element);
        ShowIndicator(*element);
    }
}

float HudNavigationSystem::DistanceFromPlayer(const HudNavigationElement& element) const {
    // The player's transform takes precedence over the camera's; with neither set the distance
    // reads 0.
    const engine::Transform* from =
        playerTransform ? playerTransform : (playerCamera ? &playerCamera->transform() : nullptr);
    return from ? Vector3::Distance(from->position(), element.transform().position()) : 0.0f;
}

// A point behind the camera projects mirrored through the screen's centre; turning its offset
// round puts the edge indicator on the side the object really lies.
void HudNavigationSystem::PlaceIndicator(HudNavigationElement& element) const {
    element.indicatorVisible_ = element.showIndicator && playerCamera;
    if (!element.indicatorVisible_) return;
    const Vector3 screen = playerCamera->WorldToScreenPoint(element.indicatorWorldPosition());
    const Vector2 size{static_cast<float>(playerCamera->pixelWidth()),
                       static_cast<float>(playerCamera->pixelHeight())};
    const Vector2 centre = size * 0.5f;
    const Vector2 point{screen.x, screen.y};
    const bool inFront = screen.z > 0.0f;
    // The depth test is needed as well as the rectangle, since a point behind the camera can
    // project inside the screen.
    element.indicatorOnScreen_ = inFront && engine::Rect{0, 0, size.x, size.y}.Contains(point);
    if (element.indicatorOnScreen_) {
        element.indicatorScreenPosition_ = point;
        return;
    }
    const Vector2 offset = inFront ? point - centre : centre - point;
    // The padding shrinks the border, and the floor of 0 keeps a large padding from making it
    // negative. On a 1920 by 1080 screen with padding 40, inner is (920, 500); offset (1840, 500)
    // scales by 0.5 to (920, 250), which puts the icon at (1880, 790).
    const Vector2 inner{Mathf::Max(centre.x - screenEdgePadding, 0.0f),
                        Mathf::Max(centre.y - screenEdgePadding, 0.0f)};
    element.indicatorScreenPosition_ = centre + EdgeClamp::ToRectangleEdge(offset, inner);
}

void HudNavigationSystem::ShowIndicator(const HudNavigationElement& element) {
    if (!indicatorRoot) return;
    if (!element.indicatorVisible_) {
        DropIndicator(element);
        return;
    }
    Indicator& indicator = IndicatorFor(element);
    indicator.icon->sprite = element.iconSprite;
    indicator.icon->color = element.iconColor;
    const float scale = engine::RectTransform::ScaleAt(indicatorRoot->gameObject());
    const engine::Rect root = indicatorRoot->ScreenRect();
    // Turns screen points into canvas units measured from the root's corner, which fits the zero
    // anchors set in IndicatorFor. Screen x 1880 with the root at 0 and a scale of 2 becomes 940.
    indicator.rect->anchoredPosition = (element.indicatorScreenPosition_ - root.position()) / scale;
    const bool labelled = element.showDistance && !element.indicatorOnScreen_;
    indicator.label->gameObject().SetActive(labelled);
    if (labelled) indicator.label->text = DistanceLabel(element.distanceToPlayer_);
}

HudNavigationSystem::Indicator& HudNavigationSystem::IndicatorFor(
    const HudNavigationElement& element) {
    // Needs indicatorRoot to be set, as a new icon is made its child; ShowIndicator checks that
    // first.
    auto found = indicators_.find(&element);
    if (found != indicators_.end()) return found->second;
    Indicator made;
    made.object =
        &world().CreateObject(element.name() + " Indicator", &indicatorRoot->gameObject());
    made.rect = &made.object->AddComponent<engine::RectTransform>();
    made.rect->anchorMin = made.rect->anchorMax = Vector2::Zero();
    made.rect->sizeDelta = indicatorSize;
    made.icon = &made.object->AddComponent<engine::Image>();
    made.icon->raycastTarget = false;
    engine::GameObject& labelObject = world().CreateObject("Distance", made.object);
    auto& labelRect = labelObject.AddComponent<engine::RectTransform>();
    // Pins the label's top centre to the icon's bottom centre, so the text hangs below the icon.
    // With a 48-wide icon and font size 18 the label measures 96 by 27.
    labelRect.anchorMin = labelRect.anchorMax = {0.5f, 0.0f};
    labelRect.pivot = {0.5f, 1.0f};
    labelRect.sizeDelta = {indicatorSize.x * 2.0f, static_cast<float>(distanceFontSize) * 1.5f};
    made.label = &labelObject.AddComponent<engine::Text>();
    made.label->fontSize = distanceFontSize;
    made.label->alignment = engine::Text::Alignment::UpperCenter;
    made.label->raycastTarget = false;
    // The returned reference survives later insertions, because an unordered_map does not move its
    // elements when it grows.
    return indicators_.emplace(&element, made).first->second;
}

void HudNavigationSystem::DropIndicator(const HudNavigationElement& element) {
    auto found = indicators_.find(&element);
    if (found == indicators_.end()) return;
    // An object destroyed elsewhere is not destroyed twice; its map entry goes in either case.
    if (!found->second.object->destroyed()) world().Destroy(*found->second.object);
    indicators_.erase(found);
}

std::string HudNavigationSystem::DistanceLabel(float meters) {
    // Rounds to whole metres, so 12.6 reads "13 m".
    return std::to_string(Mathf::RoundToInt(meters)) + " m";
}

// Only the settings are listed by name; elements_ and indicators_ are run-time state and stay out.
HT_REFLECT(HudNavigationSystem, engine::Component) {
    type.Field("playerCamera", &HudNavigationSystem::playerCamera);
    type.Field("playerTransform", &HudNavigationSystem::playerTransform);
    type.Field("indicatorRoot", &HudNavigationSystem::indicatorRoot);
    type.Field("screenEdgePadding", &HudNavigationSystem::screenEdgePadding);
    type.Field("indicatorSize", &HudNavigationSystem::indicatorSize);
    type.Field("distanceFontSize", &HudNavigationSystem::distanceFontSize);
}
