/*
 * Handles the player's fall in two steps: the contact applies the effects and queues Restart, and
 * Restart reverses the camera effects before handing over to the UI manager. The managers are
 * reached through static pointers, and a null one skips its step without stopping the rest.
 * isCheck latches after the first contact, and nothing here clears it.
 */
#include "game/world/ForWater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"
#include "engine/reflection/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "game/world/PlayerContact.h"
#include "packages/vehicle/CarCamera.h"

HT_REFLECT(ForWater, engine::Component) {
    type.Field("isCheck", &ForWater::isCheck);
    // Registered under the same string that OnTriggerEnter passes to Invoke; the two must stay
    // equal.
    type.Method("Restart", &ForWater::Restart);
}

void ForWater::OnTriggerEnter(engine::Collider& other) {
    if (isCheck || !PlayerContact::IsPlayer(other)) return;
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->HideGamePlay();
    if (const ZVK_GameManager* game = ZVK_GameManager::Instance; game && game->CurrentCar) {
        auto* shadow = game->CurrentCar->GetComponent<ZVK_CarShadow>();
        if (shadow && shadow->ombrePlane) shadow->ombrePlane->gameObject().SetActive(false);
    }
    SetCameraEffects(true);
    Invoke("Restart", kRestartDelay);
    isCheck = true;
}

void ForWater::Restart() {
    SetCameraEffects(false);
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->Restart();
}

// The effects are found by their class names: a camera without them is left as it is.
void ForWater::SetCameraEffects(bool enabled) {
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level || !level->vehicleCamera) return;
    auto* camera = level->vehicleCamera->GetComponentInChildren<engine::Camera>(true);
    if (!camera) return;
    // Each effect is handled separately: an unregistered type name or an absent component skips
    // that effect and leaves the other to switch.
    for (const char* name : {kWaterCameraType, kCameraControllerType}) {
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(name);
        if (!type) continue;
        if (engine::Component* effect = camera->gameObject().GetComponent(*type))
            effect->SetEnabled(enabled);
    }
}
