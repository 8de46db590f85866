/*
 * Translates the tag of a trigger zone into one HUD object, shown on entry and hidden on exit.
 * Both callbacks ask ZoneTarget for that object, so a new tag added there works in both
 * directions. Handle zones also go through StandAtCar, which records the car in the game manager.
 */
#include "game/player/TpsTriger.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/ZVK_GameControl.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "packages/vehicle/CarController.h"

HT_REFLECT(TpsTriger, engine::Component) {}

namespace {

void Show(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

// Takes a pointer to member so that the null check on the control is written once for the three
// buttons: passing &ZVK_GameControl::ManChange returns control->ManChange, or null without a
// control.
engine::GameObject* ControlButton(engine::GameObject* ZVK_GameControl::*button) {
    ZVK_GameControl* control = ZVK_GameControl::manager;
    return control ? control->*button : nullptr;
}

engine::GameObject* MissionOffer() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    return ui ? ui->MissIonPanel : nullptr;
}

// The zone's button or panel, for the tags that have one.
engine::GameObject* ZoneTarget(const engine::GameObject& zone) {
    if (zone.CompareTag(TpsTriger::kPlayerChangeTag))
        return ControlButton(&ZVK_GameControl::ManChange);
    if (zone.CompareTag(TpsTriger::kAnimalChangeTag))
        return ControlButton(&ZVK_GameControl::AnimalChange);
    if (zone.CompareTag(TpsTriger::kCarHandleTag))
        return ControlButton(&ZVK_GameControl::getInVehicle);
    if (zone.CompareTag(TpsTriger::kCheckpointTag)) return MissionOffer();
    // An unknown tag ends here as null, which Show ignores, so other triggers can be entered
    // freely.
    return nullptr;
}

}  // namespace

void TpsTriger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    Show(ZoneTarget(zone), true);
    if (zone.CompareTag(kCarHandleTag)) StandAtCar(other);
}

void TpsTriger::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    Show(ZoneTarget(zone), false);
    if (zone.CompareTag(kCarHandleTag)) engine::Log::Info("Car Handle");
}

void TpsTriger::StandAtCar(engine::Collider& handle) {
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    auto* car = handle.gameObject().GetComponentInParent<CarController>();
    // A handle zone with no car above it has nothing to become current.
    if (!game || !car) return;
    game->CurrentCar = &car->gameObject();
    // A car without a shadow component still becomes current, as CurrentCar is set first.
    if (auto* shadow = car->GetComponentInChildren<ZVK_CarShadow>(true))
        shadow->ombrePlane = game->defultShadow;
}
