/*
 * Ties a marker's registration to its enabled state and gives the world point its icon is placed
 * at. Leaving goes through system_, which the system sets on registering, so it reaches the holder
 * even if navigationSystem has changed since.
 */
#include "packages/navigation/HudNavigationElement.h"

#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"
#include "packages/navigation/HudNavigationSystem.h"

engine::Vector3 HudNavigationElement::indicatorWorldPosition() const {
    return transform().position() + indicatorOffset;
}

void HudNavigationElement::OnEnable() {
    HudNavigationSystem* system =
        navigationSystem ? navigationSystem : HudNavigationSystem::FindIn(world());
    // A system that is not enabled yet is passed over; its own OnEnable collects the elements
    // later.
    if (system && system->isActiveAndEnabled()) system->Register(*this);
}

void HudNavigationElement::OnDisable() {
    if (system_) system_->Unregister(*this);
    // Unregister resets only the indicator flag, and the minimap visits only listed elements, so
    // its flag is cleared here.
    minimapVisible_ = indicatorVisible_ = false;
}

HT_REFLECT(HudNavigationElement, engine::Component) {
    type.Field("navigationSystem", &HudNavigationElement::navigationSystem);
    type.Field("iconSprite", &HudNavigationElement::iconSprite);
    type.Field("iconColor", &HudNavigationElement::iconColor);
    type.Field("showOnMinimap", &HudNavigationElement::showOnMinimap);
    type.Field("clampOnMinimap", &HudNavigationElement::clampOnMinimap);
    type.Field("showIndicator", &HudNavigationElement::showIndicator);
    type.Field("showDistance", &HudNavigationElement::showDistance);
    type.Field("indicatorOffset", &HudNavigationElement::indicatorOffset);
}
