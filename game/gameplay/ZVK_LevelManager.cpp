/*
 * Builds the starting state of the gameplay scene from the stored preferences and then serves
 * requests made during play: mission starts, character swaps, ramps, nitro and car resets. Awake
 * picks the walking character first, places it and the chosen car for free mode or level mode 0,
 * and only then switches both on. SelectedPlayer is the car chosen in the preferences, while the
 * car being used during play is asked from ZVK_GameManager. Requests that wait or show an advert
 * run as routines, so their later steps happen after the call has returned.
 */
#include "game/gameplay/ZVK_LevelManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Text.h"
#include "game/cameras/PlayerCamera_New.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/PlayerStatus.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/player/DogController.h"
#include "game/player/MobileDisableAutoSwitchControls.h"
#include "game/player/UICanvasControllerInput.h"
#include "game/player/ZVK_GameControl.h"
#include "game/services/AdvertConventions.h"
#include "game/vehicles/DriftCanvasManager.h"
#include "game/vehicles/VehicleProperties.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/camerarig/OrbitCameraRig.h"
#include "packages/character/CharacterMotor.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarControlsInput.h"
#include "packages/vehicle/CarDashboard.h"

HT_REFLECT(ZVK_LevelManager, engine::Component) {
    using M = ZVK_LevelManager;
    type.Field("Levels", &M::Levels);
    type.Field("Players", &M::Players);
    type.Field("Chracters", &M::Chracters);
    type.Field("All_Clonplayer", &M::All_Clonplayer);
    type.Field("Reward", &M::Reward);
    type.Field("freeLookCamera", &M::freeLookCamera);
    type.Field("SelectedPlayer", &M::SelectedPlayer);
    type.Field("FreeMode", &M::FreeMode);
    type.Field("coinBar", &M::coinBar);
    type.Field("CurrentLevel", &M::CurrentLevel);
    type.Field("coinsCounter", &M::coinsCounter);
    type.Field("vehicleCamera", &M::vehicleCamera);
    type.Field("Canvas", &M::Canvas);
    type.Field("Tpscamera", &M::Tpscamera);
    type.Field("zvkOpenWorldManager", &M::zvkOpenWorldManager);
    type.Field("TpsPlayer", &M::TpsPlayer);
    type.Field("Dog", &M::Dog);
    type.Field("AllMissionTrigger", &M::AllMissionTrigger);
    type.Field("driftCanvasManagerNow", &M::driftCanvasManagerNow);
    type.Field("NavigationCanvas", &M::NavigationCanvas);
    type.Field("CoinSound", &M::CoinSound);
    type.Field("AllCars", &M::AllCars);
    type.Field("RampModel", &M::RampModel);
    type.Field("CureentChracter", &M::CureentChracter);
    type.Field("Tpsmobileinput", &M::Tpsmobileinput);
    type.Field("uiinput", &M::uiinput);
    type.Field("ClonePlayer", &M::ClonePlayer);
    type.Field("PrevousPlayer", &M::PrevousPlayer);
    type.Field("ForwardOffSet", &M::ForwardOffSet);
    type.Field("ramp", &M::ramp);
    type.Field("CurrentramnpValue", &M::CurrentramnpValue);
    type.Field("isUp", &M::isUp);
    type.Field("CarEffectName", &M::CarEffectName);
    type.Field("multiplaxer", &M::multiplaxer);
    type.Field("offset", &M::offset);
    type.Method("ActivateSelectedCharacter", &M::ActivateSelectedCharacter);
    type.Method("ChangePlayer", &M::ChangePlayer);
    type.Method("Setplayer", &M::Setplayer);
    type.Method("InstiateRamp", &M::InstiateRamp);
    type.Method("CheckForAdd", &M::CheckForAdd);
    type.Method("FiilNos", &M::FiilNos);
    type.Method("Respawn", &M::Respawn);
    type.Method("TaskCompleted", &M::TaskCompleted);
    // Respawn calls this one through Invoke by its quoted name, so the two strings must stay the
    // same.
    type.Method("ResetLockout", &M::ResetLockout);
}

namespace {

// Null without a UI manager, so callers pass the result on through helpers that accept a missing
// panel or must check it themselves.
engine::GameObject* AdBreakPanel() {
    return ZVK_UiManager::instance ? ZVK_UiManager::instance->AdBrakepanel : nullptr;
}

void SetRampText(int value) {
    if (ZVK_UiManager::instance && ZVK_UiManager::instance->RanmpValuetext)
        ZVK_UiManager::instance->RanmpValuetext->text = std::to_string(value);
}

void ShowRampRefill(bool shown) {
    if (ZVK_UiManager::instance && ZVK_UiManager::instance->AdButtonForranmp)
        ZVK_UiManager::instance->AdButtonForranmp->SetActive(shown);
}

void SetActiveIfAny(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Takes over position and rotation together; the object's scale is left as it is.
void PlaceOn(engine::GameObject* object, const engine::Transform& spot) {
    if (object) object->transform().SetPositionAndRotation(spot.position(), spot.rotation());
}

}  // namespace

// --- creation ---

void ZVK_LevelManager::Awake() {
    instace = this;
    // With an empty name no material is requested, and Update skips the scrolling as long as
    // CarEffect is null.
    if (!CarEffectName.empty())
        CarEffect = &world().Service<engine::MaterialLibrary>().GetOrCreate(CarEffectName);
    // Has to come before the mode set-up, because PlaceWalker moves whatever TpsPlayer points to
    // at that moment.
    ActivateSelectedCharacter();
    if (PrefsManager::IsFreeMode())
        SetUpFreeMode();
    else if (PrefsManager::GetLevelMode() == 0)
        SetUpLevelModeZero();
    // Runs for every mode. A level mode other than 0 reaches it with neither set-up done, so
    // SelectedPlayer is then whatever the scene assigned.
    FinishSetUp();
}

void ZVK_LevelManager::OnDestroy() {
    // Compared first, so that a manager destroyed late does not clear the pointer of another one
    // that has registered since.
    if (instace == this) instace = nullptr;
}

// Falls back when the stored choice is not owned: with characters 0 and 2 bought and 3 stored, 2
// is used. If the index fits no entry of Chracters, TpsPlayer keeps its earlier value and only a
// warning is logged.
void ZVK_LevelManager::ActivateSelectedCharacter() {
    CureentChracter = PrefsManager::GetSelectedCharacter();
    if (PrefsManager::GetCharacter(CureentChracter) != 1)
        CureentChracter = GetLastPurchasedCharacter();
    for (engine::GameObject* character : Chracters) SetActiveIfAny(character, false);
    if (CureentChracter >= 0 && CureentChracter < static_cast<int>(Chracters.size()) &&
        Chracters[CureentChracter]) {
        TpsPlayer = Chracters[CureentChracter];
        TpsPlayer->SetActive(true);
    } else {
        engine::Log::Warning("No valid purchased character found!");
    }
}

// Searches from the end, so the highest owned index wins, whatever the order of purchase. The
// result is 0 both when character 0 is the only one owned and when none is, so it does not prove
// ownership.
int ZVK_LevelManager::GetLastPurchasedCharacter() const {
    for (int n = static_cast<int>(Chracters.size()) - 1; n >= 0; --n)
        if (PrefsManager::GetCharacter(n) == 1) return n;
    return 0;
}

// A stored number outside its array picks nothing rather than reading past the end.
template <class T>
static T* At(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

void ZVK_LevelManager::SetUpFreeMode() {
    engine::Time::SetTimeScale(1.0f);
    SetActiveIfAny(FreeMode, true);
    ShowCoinBalance();
    // May be null for a stored number outside Players; the placing and activating helpers accept
    // that, and the scene then starts without a chosen car.
    SelectedPlayer = At(Players, PrefsManager::GetSelectedPlayerValue());
    SetActiveIfAny(AllMissionTrigger, true);
    if (!zvkOpenWorldManager) return;
    if (zvkOpenWorldManager->TpsPosition) PlaceWalker(*zvkOpenWorldManager->TpsPosition);
    if (zvkOpenWorldManager->carPostion) PlaceOn(SelectedPlayer, *zvkOpenWorldManager->carPostion);
}

void ZVK_LevelManager::SetUpLevelModeZero() {
    engine::Time::SetTimeScale(1.0f);
    SelectedPlayer = At(Players, PrefsManager::GetSelectedPlayerValue());
    CurrentLevel = PrefsManager::GetCurrentLevel();
    engine::GameObject* level = At(Levels, CurrentLevel);
    // Leaving here keeps the level, the triggers and AllCars in the state the scene gave them;
    // FinishSetUp still runs afterwards.
    if (!level) {
        engine::Log::Warning("Level " + std::to_string(CurrentLevel) + " is not in Levels");
        return;
    }
    currentZvkLevelProperties = level->GetComponent<_LevelProperties_Old>();
    // Placement comes before the level is activated, so anything that wakes with the level already
    // finds the walker and the car at their start. A spot left unset keeps that object where it
    // stands.
    if (currentZvkLevelProperties) {
        if (currentZvkLevelProperties->TpsPosition)
            PlaceWalker(*currentZvkLevelProperties->TpsPosition);
        if (currentZvkLevelProperties->PlayerPosition)
            PlaceOn(SelectedPlayer, *currentZvkLevelProperties->PlayerPosition);
    }
    level->SetActive(true);
    SetActiveIfAny(AllMissionTrigger, false);
    SetActiveIfAny(FreeMode, false);
    // FinishSetUp activates SelectedPlayer after this loop, so a chosen car that is also listed in
    // AllCars ends up visible again.
    for (engine::GameObject* car : AllCars) SetActiveIfAny(car, false);
}

void ZVK_LevelManager::FinishSetUp() {
    if (TpsPlayer) FollowWithCamera(*TpsPlayer);
    SetActiveIfAny(SelectedPlayer, true);
    SetActiveIfAny(TpsPlayer, true);
    if (SelectedPlayer) {
        if (auto* properties = SelectedPlayer->GetComponent<VehicleProperties>())
            SetActiveIfAny(properties->ConeEffect, false);
        if (auto* controller = SelectedPlayer->GetComponent<CarController>())
            controller->ToggleEngine();
        // A kinematic body ignores forces and gravity. It is released only now, once the car
        // stands on its start spot.
        if (auto* body = SelectedPlayer->GetComponent<engine::Rigidbody>())
            body->isKinematic = false;
    }
    PrevousPlayer = At(All_Clonplayer, CureentChracter);
    SetActiveIfAny(PrevousPlayer, false);
}

void ZVK_LevelManager::ShowCoinBalance() {
    if (!coinBar) return;
    // The number is written before the bar is activated, so the bar never appears with an old
    // balance.
    if (auto* text = coinBar->GetComponentInChildren<engine::Text>(true))
        text->text = std::to_string(PrefsManager::GetCoinsValue());
    coinBar->SetActive(true);
}

// Serves two independent cameras, either of which may be missing. A character without a
// ThirdPersonController still becomes the follow target of the free-look camera, with null as its
// look-at point.
void ZVK_LevelManager::FollowWithCamera(engine::GameObject& character) {
    if (Tpscamera)
        if (auto* camera = Tpscamera->GetComponent<PlayerCamera_New>())
            camera->SetTarget(&character.transform());
    if (!freeLookCamera) return;
    auto* controller = character.GetComponent<ThirdPersonController>();
    engine::Transform* lookAt = controller ? controller->CameraTarget : nullptr;
    freeLookCamera->SetTargets(&character.transform(), lookAt);
}

void ZVK_LevelManager::PlaceWalker(engine::Transform& spot) {
    PlaceOn(TpsPlayer, spot);
    // The dog gets the same point as the walker but keeps its own facing.
    if (Dog) Dog->transform().SetPosition(spot.position());
}

// Asked again at each use because the car can change during play; null means no game manager or no
// current car.
engine::GameObject* ZVK_LevelManager::CurrentCar() const {
    return ZVK_GameManager::Instance ? ZVK_GameManager::Instance->CurrentCar : nullptr;
}

// --- before the first frame ---

void ZVK_LevelManager::Start() {
    StartCoroutine(ShowLevelObjective());
}

engine::Routine ZVK_LevelManager::ShowLevelObjective() {
    // The level properties are set only by SetUpLevelModeZero, so without them there is no
    // statement to show.
    if (!PrefsManager::IsFreeMode() && PrefsManager::GetLevelMode() != 1 &&
        currentZvkLevelProperties) {
        co_await engine::WaitForSeconds{kObjectiveDelaySeconds};
        // Both pointers are tested again because the scene may have changed during the wait.
        if (ZVK_UiManager::instance && currentZvkLevelProperties)
            ZVK_UiManager::instance->ShowObjective(currentZvkLevelProperties->LevelStatment);
    }
    // Reached on both paths. In a level with an objective the ramp count is therefore filled only
    // after the delay, otherwise right at the start.
    CurrentramnpValue = kRampsPerRefill;
}

// --- every frame ---

void ZVK_LevelManager::Update() {
    // Scaling by the frame time makes multiplaxer a speed per second: at 0.5, a frame of 0.02
    // seconds adds 0.01 to the offset, whatever the frame rate.
    offset += engine::Time::deltaTime() * multiplaxer;
    if (CarEffect) CarEffect->SetMainTextureOffset({0.0f, offset});
}

// --- mission start ---

void ZVK_LevelManager::SetTransform(engine::Transform* playerposition,
                                    engine::Transform* defulcar) {
    // The two spots are independent, and a null one leaves its side untouched. While driving, the
    // car spot applies to the car in use; otherwise it applies to the chosen car.
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (defulcar) {
        if (game && game->TpsStatus == PlayerStatus::CarDriving) {
            PlaceOn(game->CurrentCar, *defulcar);
        } else if (SelectedPlayer) {
            if (auto* body = SelectedPlayer->GetComponent<engine::Rigidbody>()) {
                // Without this the parked car would carry its old speed and spin over to the new
                // spot and roll away from it.
                body->SetVelocity(engine::Vector3::Zero());
                body->SetAngularVelocity(engine::Vector3::Zero());
            }
            PlaceOn(SelectedPlayer, *defulcar);
        }
    }
    if (!playerposition) return;
    PlaceWalker(*playerposition);
    PlaceOn(Tpscamera, *playerposition);
}

// --- character swap ---

void ZVK_LevelManager::ChangePlayer() {
    RunAsync(ChangePlayerRoutine());
}

engine::Routine ZVK_LevelManager::ChangePlayerRoutine() {
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->HideGamePlay();
    co_await AdvertConventions::AdvertBreak(AdBreakPanel());
    Setplayer();
}

void ZVK_LevelManager::Setplayer() {
    RunAsync(SetplayerRoutine());
}

engine::Routine ZVK_LevelManager::SetplayerRoutine() {
    SetActiveIfAny(PrevousPlayer, true);
    SetActiveIfAny(ClonePlayer, false);
    PrevousPlayer = ClonePlayer;
    if (ZVK_GameControl::manager) SetActiveIfAny(ZVK_GameControl::manager->ManChange, false);
    for (engine::GameObject* character : Chracters) SetActiveIfAny(character, false);

    engine::GameObject* next = At(Chracters, CureentChracter);
    if (next) {
        // Must read the old character before TpsPlayer is overwritten, or the new one would be
        // placed on itself. The old one is already hidden, but its transform still holds the spot.
        if (TpsPlayer) PlaceOn(next, TpsPlayer->transform());
        TpsPlayer = next;
        FollowWithCamera(*next);
        // From here the other holders of the walking character are moved over: both inputs, the
        // dog and the game manager. One left out would go on working with the hidden character.
        if (Tpsmobileinput) Tpsmobileinput->Setplayer();
        if (uiinput) uiinput->Setplayer();
        ZVK_GameManager* game = ZVK_GameManager::Instance;
        if (DogController* dog = DogController::Current()) {
            dog->player = &next->transform();
            dog->playerController = next->GetComponent<CharacterMotor>();
        }
        if (game) game->TPSPlayer = next;
        // Activated last, so that its own start-up code runs with the place and the references
        // already set.
        next->SetActive(true);
    }
    // Outside the test for next, so the controls return even when the index picked no character.
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->ShowGamePlay();
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}

// --- ramps ---

void ZVK_LevelManager::InstiateRamp() {
    RunAsync(RampRoutine());
}

engine::Routine ZVK_LevelManager::RampRoutine() {
    --CurrentramnpValue;
    engine::GameObject* car = CurrentCar();
    if (RampModel && car) {
        const engine::Transform& at = car->transform();
        ramp = &world().Instantiate(*RampModel);
        // Only the heading is taken from the car: one pitched by 20 degrees and turned by 90 gives
        // a ramp at (0, 90, 0), which stands level. ForwardOffSet is the distance along the car's
        // forward axis.
        ramp->transform().SetPositionAndRotation(
            at.position() + at.forward() * ForwardOffSet,
            engine::Quaternion::Euler(0.0f, at.eulerAngles().y, 0.0f));
        // The model waits hidden in the scene; its copies stand in the world.
        ramp->SetActive(true);
    }
    // Testing for zero or less, not just zero, also covers a count that has already passed below
    // it.
    if (CurrentramnpValue <= 0) ShowRampRefill(true);
    SetRampText(CurrentramnpValue);
    co_await engine::Delay{2000};
    AdvertConventions::ReloadInterstitial();
}

void ZVK_LevelManager::CheckForAdd() {
    RunAsync(RampRefillRoutine());
}

engine::Routine ZVK_LevelManager::RampRefillRoutine() {
    engine::GameObject* panel = AdBreakPanel();
    SetActiveIfAny(panel, true);
    co_await engine::Delay{1000};
    AdvertConventions::ShowInterstitial();
    // Sets the full number instead of adding to it, so a refill with one ramp left does not give
    // one more than the usual count.
    CurrentramnpValue = kRampsPerRefill;
    SetRampText(CurrentramnpValue);
    SetActiveIfAny(panel, false);
    ShowRampRefill(false);
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}

// --- nitro ---

void ZVK_LevelManager::FiilNos() {
    RunAsync(NitroRefillRoutine());
}

engine::Routine ZVK_LevelManager::NitroRefillRoutine() {
    co_await engine::Delay{10};
    AdvertConventions::ReloadInterstitial();
    // The steps below wait until the advert break has finished.
    co_await AdvertConventions::AdvertBreak(AdBreakPanel());
    PrefsManager::SetNosCount(2);
    if (engine::GameObject* car = CurrentCar()) {
        // The else belongs to this inner test, so exactly one source refills: the scene's controls
        // if found, otherwise the car's own controller.
        if (auto* controls = world().FindObjectOfType<CarControlsInput>(true))
            controls->RefillNitro();
        else if (auto* controller = car->GetComponent<CarController>())
            controller->RefillNitro();
    }
    ProgressAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::Interstitial, "Admob",
                                  "Get_Nos");
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}

// --- car reset ---

void ZVK_LevelManager::Respawn() {
    // Calls are dropped until the lockout ends, so repeated presses within kResetLockoutSeconds
    // reset the car once. The lockout also starts when there was no car to reset.
    if (isUp) return;
    if (engine::GameObject* car = CurrentCar()) CarController::ResetCar(*car);
    isUp = true;
    Invoke("ResetLockout", kResetLockoutSeconds);
}

// --- objectives ---

void ZVK_LevelManager::TaskCompleted() {
    // Level properties take precedence; the mission is asked only when no level was set up.
    if (currentZvkLevelProperties) {
        currentZvkLevelProperties->Nextobjective();
        return;
    }
    // Free mode has no level: the objectives belong to the running mission.
    const ZVK_OpenWorldManager* missions = zvkOpenWorldManager;
    // Stored mission properties alone are not enough: missionon must also be set, so a report
    // outside a running mission does nothing.
    if (missions && missions->missionon && missions->CurrentMissionProperties)
        missions->CurrentMissionProperties->Nextobjective();
}
