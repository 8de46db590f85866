/*
 * Passes each press on to the game manager, the level manager or the car in use, and drops it when
 * that target is absent. Lights and horn ask for the current car on every press, so they follow a
 * change of car without being told. Horn reuses the held button's pair: it starts the sound at
 * once and schedules HornUp to end it.
 */
#include "game/gameplay/HudVehicleButtons.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/vehicles/hornbtn.h"
#include "packages/vehicle/CarController.h"

HT_REFLECT(HudVehicleButtons, engine::Component) {
    using M = HudVehicleButtons;
    type.Method("GetIn", &M::GetIn);
    type.Method("GetOut", &M::GetOut);
    type.Method("ResetCar", &M::ResetCar);
    type.Method("RefillNitro", &M::RefillNitro);
    type.Method("MoreRamps", &M::MoreRamps);
    type.Method("DropRamp", &M::DropRamp);
    type.Method("ToggleEngine", &M::ToggleEngine);
    type.Method("ToggleLights", &M::ToggleLights);
    type.Method("HornDown", &M::HornDown);
    // Horn passes this name as a string to CancelInvoke and Invoke, so a rename has to cover those
    // calls as well.
    type.Method("HornUp", &M::HornUp);
    type.Method("Horn", &M::Horn);
    type.Method("PhoneCar", &M::PhoneCar);
}

namespace {

constexpr float kHornBlastSeconds = 0.4f;

// Null both without a game manager and without a car, so callers test only the result.
engine::GameObject* CarInUse() {
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    return game ? game->CurrentCar : nullptr;
}

}  // namespace

void HudVehicleButtons::GetIn() {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->GetInVehicle();
}

void HudVehicleButtons::GetOut() {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->GetOutVehicle();
}

void HudVehicleButtons::ResetCar() {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) level->Respawn();
}

void HudVehicleButtons::RefillNitro() {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) level->FiilNos();
}

void HudVehicleButtons::MoreRamps() {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) level->CheckForAdd();
}

void HudVehicleButtons::DropRamp() {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) level->InstiateRamp();
}

void HudVehicleButtons::ToggleEngine() {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->SartEngein();
}

void HudVehicleButtons::ToggleLights() {
    engine::GameObject* car = CarInUse();
    // Looks on the car's own object only, whereas CurrentHorn also searches its children.
    if (auto* controller = car ? car->GetComponent<CarController>() : nullptr)
        controller->ToggleLights();
}

hornbtn* HudVehicleButtons::CurrentHorn() {
    engine::GameObject* car = CarInUse();
    return car ? car->GetComponentInChildren<hornbtn>() : nullptr;
}

void HudVehicleButtons::HornDown() {
    if (hornbtn* horn = CurrentHorn()) horn->playhorn();
}

void HudVehicleButtons::HornUp() {
    if (hornbtn* horn = CurrentHorn()) horn->stophorn();
}

void HudVehicleButtons::Horn() {
    HornDown();
    // Drops the release still pending from an earlier click. With clicks at 0 and 0.3 s, the first
    // release would cut the second blast at 0.4 s; this way the horn stops at 0.7 s.
    CancelInvoke("HornUp");
    Invoke("HornUp", kHornBlastSeconds);
}

void HudVehicleButtons::PhoneCar(int number) {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->ForMobileCars(number);
}
