#include "game/gameplay/LoadingForMission.h"

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_AdsCall.h"

using ZVK_Mediation::ZVK_AdsCall;

HT_REFLECT(LoadingForMission, engine::Component) {
    using M = LoadingForMission;
    type.Field("loadingSlider", &M::loadingSlider);
    type.Field("AdBreakPanel", &M::AdBreakPanel);
    type.Field("oneTime", &M::oneTime);
    type.Field("Single", &M::Single);
}

namespace {

void Stop(engine::GameObject* object) {
    if (!object) return;
    if (auto* body = object->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3());
        body->SetAngularVelocity(engine::Vector3());
    }
}

// Null as well once the car is gone (the scene closing while the screen shows).
engine::GameObject* CurrentCar() {
    engine::GameObject* car =
        ZVK_GameManager::Instance ? ZVK_GameManager::Instance->CurrentCar : nullptr;
    return car && !car->destroyed() ? car : nullptr;
}

// The game's own behaviours, as opposed to the engine's parts (transform, renderers, sound,
// cameras), which stay as they are.
bool IsScript(const engine::Component& component) {
    // Every engine class lives in namespace engine, whose mangled names start so.
    return !std::string_view(typeid(component).name()).starts_with("N6engine");
}

}  // namespace

void LoadingForMission::Awake() {
    if (!loadingSlider)
        engine::Log::Warning("LoadingForMission on " + gameObject().Path() +
                             ": no loadingSlider; the bar fills unseen");
}

// --- one showing ---

void LoadingForMission::OnEnable() {
    engine::Time::SetTimeScale(1.0f);
    SetBarValue(0.0f);
    engine::AudioListener::SetVolume(0.0f);
    if (ZVK_AdsCall* ads = ZVK_AdsCall::Find()) {
        ads->hideBanner1();
        ads->showBigBannerAD(kBigBannerBottomLeft);
        AdvertConventions::ReloadInterstitial();
    }
    oneTime = false;
    Single = false;
    setcarok();
}

void LoadingForMission::Update() {
    if (BarValue() < 1.0f) {
        SetBarValue(BarValue() + engine::Time::deltaTime() * kFillPerSecond);
        if (BarValue() >= kAdvertBreakAt && !oneTime) {
            oneTime = true;
            // Awaited on real time, so it finishes even if the screen is hidden meanwhile;
            // the bar keeps filling during the wait.
            RunAsync(AdvertBreak());
        }
    }
    if (BarValue() >= 1.0f && !Single) {
        Single = true;
        Finish();
    }
}

void LoadingForMission::OnDisable() {
    if (ZVK_AdsCall* ads = ZVK_AdsCall::Find()) ads->showBanner1();
    if (CurrentCar()) SetComponentOn(true);
    engine::AudioListener::SetVolume(1.0f);
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) sound->PlayAudio(sound->BgSound);
}

engine::Routine LoadingForMission::AdvertBreak() {
    if (AdBreakPanel) AdBreakPanel->SetActive(true);
    co_await engine::Delay{1000};
    if (ZVK_AdsCall* ads = ZVK_AdsCall::Find()) {
        ads->hideBigBanner();
        AdvertConventions::ShowInterstitial();
    }
    if (AdBreakPanel) AdBreakPanel->SetActive(false);
}

void LoadingForMission::Finish() {
    gameObject().SetActive(false);
    if (ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance)
        missions->AcceptMissionformission();
}

// --- holding the player still ---

void LoadingForMission::setcarok() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (game && game->TpsStatus == PlayerStatus::CarDriving) {
        Stop(game->CurrentCar);
        if (game->CurrentCar) SetComponentOn(false);
    } else if (const ZVK_LevelManager* level = ZVK_LevelManager::instace) {
        Stop(level->SelectedPlayer);
    }
}

// Off while loading: scripts and colliders off, the body free. On again afterwards: scripts
// and colliders on, the body kinematic, which holds the car through the mission's opening
// cut-scene until its end frees it.
void LoadingForMission::SetComponentOn(bool Cop) {
    engine::GameObject* car = CurrentCar();
    if (!car) return;
    for (const auto& component : car->components()) {
        if (component->destroyed()) continue;
        if (auto* body = dynamic_cast<engine::Rigidbody*>(component.get()))
            body->isKinematic = Cop;
        else if (dynamic_cast<engine::Collider*>(component.get()) || IsScript(*component))
            component->SetEnabled(Cop);
    }
}

// --- the bar ---

float LoadingForMission::BarValue() const {
    return loadingSlider ? loadingSlider->value() : bar_;
}

void LoadingForMission::SetBarValue(float value) {
    if (loadingSlider)
        loadingSlider->SetValue(value);
    else
        bar_ = value > 1.0f ? 1.0f : value;
}
