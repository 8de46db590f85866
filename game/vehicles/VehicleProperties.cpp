/*
 * Switches a car between driven and parked. Entering and leaving each run as a routine that flips
 * the car's parts first and then awaits the delays and, for marked cars, the advert break. The
 * branches depend on two separate tests: whether the car carries a traffic driver component, and
 * the TrafficCarAi flag. Update refreshes Grounded from a ray, and parking reads it to choose
 * between freezing the car at once and releasing it after a short hold. groundCheck_ holds the
 * pending landing check so that entering again can cancel it.
 */
#include "game/vehicles/VehicleProperties.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/ZVK_GameControl.h"
#include "game/services/AdvertConventions.h"
#include "game/vehicles/ChangeWheelTrafficToPlayer.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/vehicle/CarAIDriver.h"
#include "packages/vehicle/CarCameraSettings.h"
#include "packages/vehicle/CarChassis.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarLight.h"
#include "packages/vehicle/CarWheel.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// carLights and hit are not registered: Awake and Update fill them at run time.
HT_REFLECT(VehicleProperties, engine::Component) {
    using M = VehicleProperties;
    type.Field("TpsPosition", &M::TpsPosition);
    type.Field("ConeEffect", &M::ConeEffect);
    type.Field("Rb", &M::Rb);
    type.Field("CarController", &M::CarController);
    type.Field("Exuset", &M::Exuset);
    type.Field("AllAudioSource", &M::AllAudioSource);
    type.Field("TrafficCarAi", &M::TrafficCarAi);
    type.Field("IsCarOnintersial", &M::IsCarOnintersial);
    type.Field("ownShdow", &M::ownShdow);
    type.Field("Grounded", &M::Grounded);
    type.Field("groundCheckDistance", &M::groundCheckDistance);
    type.Field("LayerMask", &M::LayerMask);
    type.Method("GetInCarForDrive", &M::GetInCarForDrive);
    type.Method("GetOutVehicle", &M::GetOutVehicle);
    type.Method("TurnONAllLights", &M::TurnONAllLights);
    type.Method("TurnOffAllLights", &M::TurnOffAllLights);
    type.Method("OffCoinsEffect", &M::OffCoinsEffect);
}

namespace {

constexpr const char* kCoinTag = "Coin";
constexpr const char* kMissionZoneTag = "Checkpoint";

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void EnableIfPresent(engine::Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

GameObject* AdBreakPanel() {
    return ZVK_UiManager::instance ? ZVK_UiManager::instance->AdBrakepanel : nullptr;
}

GameObject* CoinEffect() {
    return ZVK_UiManager::instance ? ZVK_UiManager::instance->EffectForcoin : nullptr;
}

GameObject* MissionOfferPanel() {
    return ZVK_UiManager::instance ? ZVK_UiManager::instance->MissIonPanel : nullptr;
}

void HideGetInButton() {
    if (ZVK_GameControl::manager) SetActive(ZVK_GameControl::manager->getInVehicle, false);
}

void PlayCoinSound() {
    if (ZVK_LevelManager::instace && ZVK_LevelManager::instace->CoinSound)
        ZVK_LevelManager::instace->CoinSound->Play();
}

// Whether `object` and its parents up to `car` are set active. Not activeInHierarchy: while a
// copy of a car wakes, its children are not yet marked active in the hierarchy.
bool ActiveUnder(const GameObject& object, const GameObject& car) {
    // The walk stops before the car itself, so a car that is set inactive does not rule out its
    // own lights.
    for (const GameObject* o = &object; o && o != &car; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

}  // namespace

// --- lifetime ---

void VehicleProperties::Awake() {
    // A reference set beforehand wins; the lookup only fills a gap.
    if (!Rb) Rb = GetComponent<Rigidbody>();
    if (!CarController) CarController = GetComponent<::CarController>();
    // Only lights active at this moment are collected, so a lamp switched off in the car's setup
    // stays out of TurnONAllLights. The list has to be built before TurnOffAllLights deactivates
    // the objects, as a later search would reject them.
    carLights.clear();
    for (CarLight* light : GetComponentsInChildren<CarLight>(true))
        if (ActiveUnder(light->gameObject(), gameObject())) carLights.push_back(light);
    if (carLights.empty()) {
        engine::Log::Warning("No lights found on this car!");
        return;
    }
    TurnOffAllLights();
}

void VehicleProperties::Start() {
    FindAudioContainer();
}

void VehicleProperties::Update() {
    // The ray covers groundCheckDistance below the car's pivot, but starts a little above it:
    // a car whose pivot sits at its wheels' contact height sinks that pivot into the road as
    // its springs settle, and a ray that starts inside the road does not see it.
    const engine::Transform& car = transform();
    // Down is the car's own, not the world's: a car lying on its roof casts toward the sky.
    const Vector3 down = car.up() * -1.0f;
    // Subtracting `down` lifts the start. With the default distance the ray runs 1.1 + 0.5 = 1.6 m
    // from 0.5 m above the pivot and so ends 1.1 m below it.
    Grounded = engine::Physics::Raycast(car.position() - down * kGroundRayLift, down, hit,
                                        groundCheckDistance + kGroundRayLift, LayerMask);
}

// --- getting in ---

void VehicleProperties::GetInCarForDrive() {
    RunAsync(GetInCarRoutine());
}

engine::Routine VehicleProperties::GetInCarRoutine() {
    // A landing check left from an earlier exit would make the body kinematic and disable this
    // component while the player drives, so it is stopped before anything else.
    if (groundCheck_) StopCoroutine(groundCheck_);
    groundCheck_ = {};
    SetChassisEnabled(true);
    EnableIfPresent(CarController, true);
    if (auto* settings = GetComponent<CarCameraSettings>()) settings->ApplyToCamera();
    if (!TrafficCarAi) SetActive(ConeEffect, false);
    SetActive(Exuset, true);
    // Silent until the end of the routine, where the sounds return together with the visible
    // wheels.
    SetAudioShown(false);
    ReleaseBodyForDriving();
    SetCameraSettingsEnabled(true);
    TurnONAllLights();
    // Decided by component, not by TrafficCarAi. The colliders come on and the traffic driver lets
    // go before the wheels are swapped and enabled.
    if (IsTrafficCar()) {
        SetColliderParentActive(true);
        SetTrafficComponentsEnabled(false);
        if (auto* swap = GetComponent<ChangeWheelTrafficToPlayer>()) swap->ChangeToPlayer();
    }
    SetWheelCollidersEnabled(true);
    SetShadowOn(true);
    SetActive(ownShdow, false);

    if (IsCarOnintersial) {
        co_await AdvertConventions::AdvertBreak(AdBreakPanel());
        co_await engine::Delay{kEntryReloadMs};
        AdvertConventions::ReloadInterstitial();
    }
    // Without an advert the sounds and wheels come back after 2000 ms; with one, after the break
    // plus 1500 + 2000 ms.
    co_await engine::Delay{kEntryRestoreMs};
    SetAudioShown(true);
    SetVisibleWheelsActive(true);
}

// Undoes parking: the kinematic state set by ParkPlayerCar and the drag set by SetParkedDrag would
// otherwise hold the car back. Does nothing without a body.
void VehicleProperties::ReleaseBodyForDriving() {
    if (!Rb) return;
    Rb->angularDrag = 0.0f;
    Rb->drag = 0.0f;
    Rb->constraints = engine::kFreezeNone;
    Rb->isKinematic = false;
    Rb->useGravity = true;
}

// --- getting out ---

void VehicleProperties::GetOutVehicle() {
    RunAsync(GetOutRoutine());
}

engine::Routine VehicleProperties::GetOutRoutine() {
    SetActive(Exuset, false);
    SetActive(ownShdow, true);
    SetAudioShown(false);
    SetShadowOn(false);
    SetWheelCollidersEnabled(false);
    TurnOffAllLights();
    SetVisibleWheelsActive(false);
    EnableIfPresent(CarController, false);
    SetCameraSettingsEnabled(false);
    HideGetInButton();

    // Three cases: a car with a traffic driver goes back to the AI and switches this component
    // off; a plain player car gets its cone back and is parked; one that merely has TrafficCarAi
    // set skips both.
    if (IsTrafficCar()) {
        SetColliderParentActive(false);
        SetTrafficComponentsEnabled(true);
        if (auto* swap = GetComponent<ChangeWheelTrafficToPlayer>()) swap->ChangeToAI();
        SetEnabled(false);
    } else if (!TrafficCarAi) {
        SetActive(ConeEffect, true);
        co_await ParkPlayerCar();
    }
    // Runs once ParkPlayerCar has finished, so an airborne car sits out its 500 ms hold before
    // drag and chassis change. The landing check is a coroutine of its own and is not awaited
    // here.
    SetParkedDrag();
    SetChassisEnabled(false);
    if (IsCarOnintersial) {
        co_await AdvertConventions::AdvertBreak(AdBreakPanel());
        co_await engine::Delay{kExitReloadMs};
        AdvertConventions::ReloadInterstitial();
    }
}

engine::Routine VehicleProperties::ParkPlayerCar() {
    if (!Rb) co_return;
    // Frozen in both cases: a grounded car stays so, an airborne one is released again after the
    // hold.
    Rb->isKinematic = true;
    if (Grounded) {
        SetEnabled(false);
        co_return;
    }
    // Left in the air: held still a moment, then let down with its roll cleared.
    co_await engine::Delay{kAirborneHoldMs};
    Rb->isKinematic = false;
    // Only z is cleared, so pitch and heading survive: (10, 90, 35) becomes (10, 90, 0).
    const Vector3 euler = transform().eulerAngles();
    transform().SetEulerAngles(Vector3(euler.x, euler.y, 0.0f));
    groundCheck_ = StartCoroutine(CheckisGrounded());
}

// The flag decides here, not IsTrafficCar: 0 with TrafficCarAi set, otherwise 50 for both linear
// and angular drag. ReleaseBodyForDriving puts both back to 0 at the next entry.
void VehicleProperties::SetParkedDrag() {
    if (!Rb) return;
    const float drag = TrafficCarAi ? 0.0f : kParkedDrag;
    Rb->drag = drag;
    Rb->angularDrag = drag;
}

// Started by ParkPlayerCar for a car left in the air. The extra second after contact lets it
// settle before the body is frozen, and the handle is cleared last, when there is nothing left to
// stop.
engine::Routine VehicleProperties::CheckisGrounded() {
    co_await engine::WaitUntil{[this] { return Grounded; }};
    co_await engine::WaitForSeconds{1.0f};
    if (Rb) Rb->isKinematic = true;
    SetEnabled(false);
    groundCheck_ = {};
}

// --- parts of the car ---

bool VehicleProperties::IsTrafficCar() const {
    // Either component is enough. It is looked up on each call, so nothing cached can go stale.
    return GetComponent<CarAIDriver>() != nullptr || GetComponent<TrafficCar>() != nullptr;
}

// Searched by name when no reference is set. SetAudioShown repeats the search, so it also works
// when called before Start.
void VehicleProperties::FindAudioContainer() {
    if (!AllAudioSource) AllAudioSource = gameObject().FindChild(kAudioContainerName);
}

void VehicleProperties::SetAudioShown(bool shown) {
    FindAudioContainer();
    SetActive(AllAudioSource, shown);
}

// Drops null entries and gives an empty list without a controller, so callers can loop without
// checks.
std::vector<CarWheel*> VehicleProperties::Wheels() const {
    std::vector<CarWheel*> wheels;
    if (!CarController) return wheels;
    for (CarWheel* wheel : CarController->wheels())
        if (wheel) wheels.push_back(wheel);
    return wheels;
}

void VehicleProperties::SetWheelCollidersEnabled(bool on) {
    for (CarWheel* wheel : Wheels()) wheel->SetEnabled(on);
}

// Acts on the first child of each wheel object and leaves further children alone; a wheel without
// children is skipped.
void VehicleProperties::SetVisibleWheelsActive(bool active) {
    for (CarWheel* wheel : Wheels()) {
        const auto& children = wheel->gameObject().children();
        if (!children.empty()) children.front()->SetActive(active);
    }
}

// The quad is switched here as well as the component, because ZVK_CarShadow does that itself only
// when IsForTps is set.
void VehicleProperties::SetShadowOn(bool on) {
    auto* shadow = GetComponent<ZVK_CarShadow>();
    if (!shadow) return;
    if (on) {
        shadow->SetEnabled(true);
        if (shadow->ombrePlane) shadow->ombrePlane->gameObject().SetActive(true);
    } else {
        if (shadow->ombrePlane) shadow->ombrePlane->gameObject().SetActive(false);
        shadow->SetEnabled(false);
    }
}

void VehicleProperties::SetCameraSettingsEnabled(bool on) {
    EnableIfPresent(GetComponent<CarCameraSettings>(), on);
}

void VehicleProperties::SetChassisEnabled(bool on) {
    if (!CarController || !CarController->chassis) return;
    EnableIfPresent(CarController->chassis->GetComponent<CarChassis>(), on);
}

void VehicleProperties::SetColliderParentActive(bool active) {
    if (!CarController || !CarController->chassis) return;
    if (auto* chassis = CarController->chassis->GetComponent<CarChassis>())
        SetActive(chassis->colliderParent, active);
}

void VehicleProperties::SetTrafficComponentsEnabled(bool on) {
    // The traffic AI steers through the controller's external inputs; the player's controls
    // take over only once it lets go. The traffic car switches its own driver on and off.
    if (auto* traffic = GetComponent<TrafficCar>()) {
        traffic->SetEnabled(on);
    } else {
        EnableIfPresent(GetComponent<CarAIDriver>(), on);
    }
    if (!CarController) return;
    // Cleared when the traffic lets go; switching the traffic on leaves the flag untouched here.
    if (!on) CarController->externalController = false;
    // The game toggles the engine around the switch; a traffic car runs either way, so that the
    // player can drive off in it and the traffic can drive it on.
    CarController->StartEngine();
}

// Switches both the component and its object, the exact reverse of TurnOffAllLights; a light
// enabled on an inactive object would stay dark.
void VehicleProperties::TurnONAllLights() {
    for (CarLight* light : carLights) {
        if (!light) continue;
        light->SetEnabled(true);
        light->gameObject().SetActive(true);
    }
}

void VehicleProperties::TurnOffAllLights() {
    for (CarLight* light : carLights) {
        if (!light) continue;
        light->SetEnabled(false);
        light->gameObject().SetActive(false);
    }
}

// --- coins and mission zones ---

void VehicleProperties::OffCoinsEffect() {
    SetActive(CoinEffect(), false);
}

void VehicleProperties::OnTriggerEnter(engine::Collider& other) {
    // A car with TrafficCarAi set neither collects coins nor opens the mission offer.
    if (TrafficCarAi) return;
    GameObject& object = other.gameObject();
    if (object.CompareTag(kCoinTag)) {
        // The routine goes on after this callback returns, so it gets the coin's object rather
        // than the collider reference.
        RunAsync(CoinRoutine(&object));
    } else if (object.CompareTag(kMissionZoneTag)) {
        SetActive(MissionOfferPanel(), true);
    }
}

void VehicleProperties::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kMissionZoneTag)) SetActive(MissionOfferPanel(), false);
}

// Pays at once, then hides the coin for 2 s and brings it back, so the same coin can be collected
// again. A balance of 90 becomes 100.
engine::Routine VehicleProperties::CoinRoutine(GameObject* coin) {
    PlayCoinSound();
    SetActive(CoinEffect(), true);
    // The name has to match the one registered in HT_REFLECT. The effect lasts 3 s, a second
    // longer than the coin stays away.
    Invoke("OffCoinsEffect", kCoinEffectSeconds);
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + kCoinReward);
    coin->SetActive(false);
    co_await engine::Delay{kCoinRespawnMs};
    coin->SetActive(true);
}
