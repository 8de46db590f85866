/*
 * These functions keep no state of their own: they reach the scene through the managers' static
 * instances at the moment of the call and test those for null first. SetShown is the shared switch
 * that HideTraffic and NextObjective go through.
 */
#include "game/gameplay/MissionStartSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarCamera.h"

namespace MissionStartSupport {

// An object already marked destroyed is skipped like a null one, so callers can pass list entries
// unchecked.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && !object->destroyed()) object->SetActive(shown);
}

engine::GameObject* TimerObject() {
    return ZVK_TimeController::Instance ? ZVK_TimeController::Instance->TimerObject : nullptr;
}

engine::GameObject* VehicleCameraObject() {
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    return level && level->vehicleCamera ? &level->vehicleCamera->gameObject() : nullptr;
}

bool PlayerIsWalking() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    return !game || game->TpsStatus == PlayerStatus::ThirdPerson;
}

void HideTraffic() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (!game || !game->TrafficSpawn) return;
    // The game manager holds the spawner's focus; the spawner may sit on another object.
    for (TrafficSpawner* spawner : game->world().FindObjectsOfType<TrafficSpawner>())
        SetShown(spawner->trafficCarParent, false);
}

void NextObjective(const std::vector<engine::GameObject*>& objectives, int& current, bool freemode,
                   int reward) {
    // Advanced before the test: with 3 objectives, a call at 2 makes it 3, which pays the reward
    // and returns without hiding anything.
    ++current;
    if (current >= static_cast<int>(objectives.size())) {
        if (ZVK_UiManager::instance) ZVK_UiManager::instance->ShowComplete();
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
        return;
    }
    for (engine::GameObject* objective : objectives) SetShown(objective, false);
    if (freemode) {
        // Takes back the step above: a freemode list at 0 goes to 1 and returns to 0, with all its
        // objectives hidden.
        --current;
        return;
    }
    SetShown(objectives[current], true);
}

void ReleaseDrivenCar() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (!game || game->TpsStatus != PlayerStatus::CarDriving || !game->CurrentCar) return;
    if (auto* body = game->CurrentCar->GetComponent<engine::Rigidbody>()) body->isKinematic = false;
}

}  // namespace MissionStartSupport
