/*
 * Switches listed cars by their distance from this object, using a set of the cars it has switched
 * on. Enabling opens a wide radius, and a delayed call narrows it. Every frame Update compares
 * each car's distance with the radius in force and acts only on a change.
 */
#include "game/vehicles/CarActivatorManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/reflection/Reflect.h"
#include "game/vehicles/CarStateHandler.h"

HT_REFLECT(CarActivatorManager, engine::Component) {
    type.Field("detectionRadius", &CarActivatorManager::detectionRadius);
    type.Field("allCars", &CarActivatorManager::allCars);
    type.Field("isWork", &CarActivatorManager::isWork);
    type.Method("againSet", &CarActivatorManager::againSet);
}

void CarActivatorManager::Awake() {
    insctance = this;
    OpenStartWindow();
}

void CarActivatorManager::OnEnable() {
    OpenStartWindow();
}

void CarActivatorManager::OnDestroy() {
    if (insctance == this) insctance = nullptr;
}

void CarActivatorManager::OpenStartWindow() {
    detectionRadius = kStartRadius;
    // A call left over from an earlier enable would end this window early.
    CancelInvoke("againSet");
    Invoke("againSet", kStartWindowSeconds);
}

void CarActivatorManager::againSet() {
    detectionRadius = kWorkingRadius;
}

void CarActivatorManager::Update() {
    if (!isWork) return;
    engine::Vector3 here = transform().position();
    for (engine::GameObject* car : allCars) {
        if (!car) continue;
        float distance = engine::Vector3::Distance(here, car->transform().position());
        // Only cars in this set can be switched off, which is why the wide window matters. A car
        // 400 m away is entered during it (400 <= 5000), then switched off once the radius is 150.
        bool active = activeCars.contains(car);
        if (distance <= detectionRadius && !active)
            SwitchOn(*car);
        else if (distance > detectionRadius && active)
            SwitchOff(*car);
    }
}

void CarActivatorManager::SwitchOn(engine::GameObject& car) {
    if (auto* state = car.GetComponent<CarStateHandler>()) state->RestoreState();
    car.SetActive(true);
    activeCars.insert(&car);
}

void CarActivatorManager::SwitchOff(engine::GameObject& car) {
    // The state is saved while the car is still active, and SwitchOn restores it before activating
    // the car again.
    if (auto* state = car.GetComponent<CarStateHandler>()) state->SaveState();
    car.SetActive(false);
    activeCars.erase(&car);
}
