/*
 * Runs two independent flows. Enabling starts an endless routine that scrolls the surface; a
 * player contact changes the camera and HUD, then queues CallRestart, which starts the routine for
 * the advert break and the dead panel. The game and UI managers are optional throughout, so a
 * missing one drops its own steps only.
 */
#include "game/world/WaterMoving.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/PlayerStatus.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/services/AdvertConventions.h"
#include "game/world/PlayerContact.h"
#include "packages/vehicle/CarCamera.h"

HT_REFLECT(WaterMoving, engine::Component) {
    type.Field("speed", &WaterMoving::speed);
    type.Field("_renderer", &WaterMoving::_renderer);
    type.Field("textureParameters", &WaterMoving::textureParameters);
    type.Field("offSet", &WaterMoving::offSet);
    type.Method("CallRestart", &WaterMoving::CallRestart);
}

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void WaterMoving::OnEnable() {
    StartCoroutine(Scroll());
}

engine::Routine WaterMoving::Scroll() {
    for (;;) {
        // The offset grows with elapsed time, not frame count: a speed of 0.5 over a 0.02 s frame
        // adds 0.01. It keeps growing while the renderer or material is missing.
        offSet += speed * engine::Time::deltaTime();
        if (_renderer) {
            if (engine::Material* material = _renderer->material())
                for (const std::string& name : textureParameters)
                    material->SetTextureOffset(name, offSet);
        }
        // Hands control back every pass; without this wait the loop would never let the frame
        // finish.
        co_await engine::WaitForNextFrame{};
    }
}

void WaterMoving::OnTriggerEnter(engine::Collider& other) {
    if (!PlayerContact::IsPlayer(other)) return;
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    // On foot the vehicle camera is left alone.
    if (game && game->TpsStatus == PlayerStatus::CarDriving) {
        if (ZVK_LevelManager* level = ZVK_LevelManager::instace)
            if (level->vehicleCamera) level->vehicleCamera->SetEnabled(false);
    }
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (ui) {
        ui->HideGamePlay();
        SetShown(ui->wasted, true);
    }
    Invoke("CallRestart", kRestartDelay);
}

// Gives Invoke a plain method to call by name, since the work itself has to wait across frames.
void WaterMoving::CallRestart() {
    RunAsync(CallRestartRoutine());
}

engine::Routine WaterMoving::CallRestartRoutine() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    co_await AdvertConventions::AdvertBreak(ui ? ui->AdBrakepanel : nullptr);
    // Runs after the awaited break, so the time scale is 1 before the dead panel replaces
    // "wasted".
    engine::Time::SetTimeScale(1.0f);
    if (ui) {
        SetShown(ui->wasted, false);
        SetShown(ui->DeadPanel, true);
    }
    // Holds the interstitial reload back until 1000 ms after the panels have been swapped.
    co_await engine::Delay{kBreakMs};
    AdvertConventions::ReloadInterstitial();
}
