/*
 * Runs the vehicle showroom: paging, buying, test drives, cut-scenes and the way on to the level
 * selection. Awake routes by a stored entry value to the start view, the vehicle selection or the
 * level selection. ShowPlayerNow is the centre of the code: paging and returning from other
 * screens go through it, and it sets ActivePlayervalue, which the purchase code then uses. A
 * purchase starts a cut-scene that is undone by a timed call, and scene changes go through the
 * loader on the LOADING panel. The isGrage flag decides which of two UIs a cut-scene fades.
 */
#include "game/frontend/ZVK_PlayerSelection.h"

#include <string>

#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/cameras/CameraRotate.h"
#include "game/cameras/LookAtTargetSetter.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/Specification.h"
#include "game/frontend/ZVK_Filled.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/services/AdvertConventions.h"
#include "packages/sceneloader/AsyncSceneLoader.h"

// Invoke gets showInterAd, HideTimeline and StopCutScene as strings, so a rename of one of these
// has to change the call as well as its entry here.
HT_REFLECT(ZVK_PlayerSelection, engine::Component) {
    using M = ZVK_PlayerSelection;
    type.Field("CarNames", &M::CarNames);
    type.Field("spacificationpaercetage", &M::spacificationpaercetage);
    type.Field("CarName", &M::CarName);
    type.Field("SpecificationValue", &M::SpecificationValue);
    type.Field("sp_bar", &M::sp_bar);
    type.Field("Prices", &M::Prices);
    type.Field("selectedPlayerValue", &M::selectedPlayerValue);
    type.Field("selectedDogArray", &M::selectedDogArray);
    type.Field("nextBtn", &M::nextBtn);
    type.Field("backBtn", &M::backBtn);
    type.Field("dogSelectionCanvas", &M::dogSelectionCanvas);
    type.Field("menuCanvas", &M::menuCanvas);
    type.Field("levelSelectionCanvas", &M::levelSelectionCanvas);
    type.Field("lockSprite", &M::lockSprite);
    type.Field("LOADING", &M::LOADING);
    type.Field("Play", &M::Play);
    type.Field("notCash", &M::notCash);
    type.Field("successPannel", &M::successPannel);
    type.Field("unlockPlayerButton", &M::unlockPlayerButton);
    type.Field("TestDriveButton", &M::TestDriveButton);
    type.Field("MainNextBack", &M::MainNextBack);
    type.Field("SkipButton", &M::SkipButton);
    type.Field("coinText", &M::coinText);
    type.Field("coinText2", &M::coinText2);
    type.Field("ls_cointext", &M::ls_cointext);
    type.Field("PriceText", &M::PriceText);
    type.Field("ActivePlayervalue", &M::ActivePlayervalue);
    type.Field("coinValue", &M::coinValue);
    type.Field("fakeLoading", &M::fakeLoading);
    type.Field("BestDrift", &M::BestDrift);
    type.Field("Timeline", &M::Timeline);
    type.Field("Director", &M::Director);
    type.Field("CutSceanCamera", &M::CutSceanCamera);
    type.Field("GrageUi", &M::GrageUi);
    type.Field("Manuui", &M::Manuui);
    type.Field("MainCamera", &M::MainCamera);
    type.Field("savedValue", &M::savedValue);
    type.Field("CarChangingeffect", &M::CarChangingeffect);
    type.Field("CurrentPlayer", &M::CurrentPlayer);
    type.Field("AdBrakepanel", &M::AdBrakepanel);
    type.Field("isGrage", &M::isGrage);
    type.Field("stoppanel", &M::stoppanel);
    type.Field("IsCutScene", &M::IsCutScene);
    type.Field("Circlepointvlaue", &M::Circlepointvlaue);
    type.Field("Circlepoint", &M::Circlepoint);
    type.Field("startRotation", &M::startRotation);
    type.Field("targetRotation", &M::targetRotation);
    type.Method("StartGame", &M::StartGame);
    type.Method("RedirectToDogSelection", &M::RedirectToDogSelection);
    type.Method("OnNextPressed", &M::OnNextPressed);
    type.Method("OnBackPressed", &M::OnBackPressed);
    type.Method("ShowPlayerNow", &M::ShowPlayerNow);
    type.Method("Ps_PlayEvent", &M::Ps_PlayEvent);
    type.Method("GoToLevelSelect", &M::GoToLevelSelect);
    type.Method("SelectDogPlay", &M::SelectDogPlay);
    type.Method("BackToMainCanvas", &M::BackToMainCanvas);
    type.Method("BackFromLevelScreen", &M::BackFromLevelScreen);
    type.Method("GotoChracter_Slection", &M::GotoChracter_Slection);
    type.Method("SetLevelValue", &M::SetLevelValue);
    type.Method("LoadGamePlay", &M::LoadGamePlay);
    type.Method("ForTutorialPlay", &M::ForTutorialPlay);
    type.Method("showInterAd", &M::showInterAd);
    type.Method("UnlockSelectedDog", &M::UnlockSelectedDog);
    type.Method("UnlockDog", &M::UnlockDog);
    type.Method("OffNoCash", &M::OffNoCash);
    type.Method("TestDrive", &M::TestDrive);
    type.Method("Success_purchase", &M::Success_purchase);
    type.Method("HideTimeline", &M::HideTimeline);
    type.Method("Offsuccess", &M::Offsuccess);
    type.Method("PlayCutScne", &M::PlayCutScne);
    type.Method("StopCutScene", &M::StopCutScene);
    type.Method("SmoothRotateTo180", &M::SmoothRotateTo180);
}

namespace {

constexpr float kTurntableYaw = 180.0f;
// The UI returns this long before the cut-scene's own end.
constexpr float kCutSceneEarlyEnd = 0.9f;

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// --- scene entry ---

void ZVK_PlayerSelection::Awake() {
    instance = this;
    // Read here too, so that a scene opened on the vehicle selection shows the real score.
    savedValue = engine::Prefs::GetFloat(PrefKey, 0.0f);
    EnterSceneAt(PrefsManager::GetMoveFromChracterSlection());
}

void ZVK_PlayerSelection::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Small whole numbers are exact in float, so comparing with == works here. GotoChracter_Slection
// stores 1 before its scene change, which leads to the vehicle selection; a value other than 0, 1
// or 2 opens nothing.
void ZVK_PlayerSelection::EnterSceneAt(float entryValue) {
    if (entryValue == 1.0f) RedirectToDogSelection();
    if (entryValue == 2.0f) GoToLevelSelect();
    if (entryValue == 0.0f) StartGame();
}

void ZVK_PlayerSelection::StartGame() {
    RunAsync(StartGameRoutine());
}

engine::Routine ZVK_PlayerSelection::StartGameRoutine() {
    engine::Time::SetTimeScale(1.0f);
    savedValue = engine::Prefs::GetFloat(PrefKey, 0.0f);
    ShowBestDrift();
    // The routine gives up control here, so the first vehicle and MainCamera's Init come after
    // StartGame has returned.
    co_await engine::Delay{100};
    ShowPlayerNow(PrefsManager::GetSelectedPlayerValue());
    if (MainCamera) MainCamera->Init();
}

void ZVK_PlayerSelection::RedirectToDogSelection() {
    isGrage = true;
    SetShown(dogSelectionCanvas, true);
    SetShown(menuCanvas, false);
    SetShown(MainNextBack, true);
    ShowPlayerNow(PrefsManager::GetSelectedPlayerValue());
    // ShowPlayerNow may have clamped and stored a different index, so the value is read again: a
    // stored 9 with five vehicles becomes 4.
    selectedPlayerValue = PrefsManager::GetSelectedPlayerValue();
    IsCutScene = false;
    if (MainCamera) MainCamera->SetMianPos();
}

// --- every frame ---

void ZVK_PlayerSelection::Update() {
    RefreshCoinLabels();
    if (IsCutScene) StartCoroutine(RotateTo180());
}

void ZVK_PlayerSelection::RefreshCoinLabels() {
    const std::string coins = std::to_string(PrefsManager::GetCoinsValue());
    SetLabel(coinText, coins);
    SetLabel(coinText2, coins);
    SetLabel(ls_cointext, coins);
}

void ZVK_PlayerSelection::SmoothRotateTo180() {
    StartCoroutine(RotateTo180());
}

// Turns the turntable to a yaw of 180 over several frames, keeping x and z. Progress grows by
// frame time times Circlepointvlaue: at 0.02 seconds and a value of 0.5 that is 0.01 a frame,
// about 100 frames. Circlepointvlaue has to be above 0, or the loop does not end.
engine::Routine ZVK_PlayerSelection::RotateTo180() {
    IsCutScene = true;
    if (!Circlepoint) co_return;
    engine::Transform& turntable = Circlepoint->transform();
    const engine::Vector3 start = turntable.localEulerAngles();
    targetRotation = engine::Quaternion::Euler(start.x, kTurntableYaw, start.z);
    float progress = 0.0f;
    while (progress < 1.0f) {
        progress += engine::Time::deltaTime() * Circlepointvlaue;
        // The yaw is blended from where the turntable stands now, not from where it started, so
        // the remaining angle shrinks by a growing share each frame.
        const engine::Vector3 now = turntable.localEulerAngles();
        const float yaw = engine::Mathf::LerpAngle(now.y, kTurntableYaw, progress);
        turntable.SetLocalEulerAngles({now.x, yaw, now.z});
        co_await engine::WaitForNextFrame{};
    }
    turntable.SetLocalRotation(targetRotation);
}

// --- paging and showing ---

void ZVK_PlayerSelection::OnNextPressed() {
    ZVK_SoundManager::Click();
    if (selectedPlayerValue >= LastVehicleIndex()) return;
    ShowPlayerNow(selectedPlayerValue + 1);
    RetargetCutSceneCamera();
}

void ZVK_PlayerSelection::OnBackPressed() {
    ZVK_SoundManager::Click();
    if (selectedPlayerValue <= 0) return;
    ShowPlayerNow(selectedPlayerValue - 1);
    RetargetCutSceneCamera();
}

// Has to run after ShowPlayerNow, which sets CurrentPlayer; earlier, the cut-scene camera would be
// aimed at the previous vehicle.
void ZVK_PlayerSelection::RetargetCutSceneCamera() {
    if (!CutSceanCamera) return;
    if (auto* setter = CutSceanCamera->GetComponent<LookAtTargetSetter>())
        setter->SetTarget(CurrentPlayer);
}

// Makes one vehicle the current one: checks the index, updates price, locks, stats and paging
// buttons, stores the index and switches the models. With an empty selectedDogArray it returns
// before touching a field, since the clamp below needs at least one vehicle.
void ZVK_PlayerSelection::ShowPlayerNow(int val) {
    if (selectedDogArray.empty()) {
        engine::Log::Warning("ZVK_PlayerSelection: no vehicles in selectedDogArray");
        return;
    }
    // A stored selection from another build of the showroom may point past the vehicles.
    val = ClampVehicleIndex(val);
    ActivePlayervalue = val;
    // Prices, like CarNames and SpecificationValue below, may be shorter than the vehicle list;
    // the label then keeps its previous text.
    if (val < static_cast<int>(Prices.size())) SetLabel(PriceText, std::to_string(Prices[val]));
    ShowLockedControls(!IsVehicleUnlocked(val));
    ShowBestDrift();

    // Every vehicle is hidden first and only the chosen one is shown again near the end, so the
    // previous model does not stay visible beside it.
    for (engine::GameObject* vehicle : selectedDogArray) SetShown(vehicle, false);
    PrefsManager::SetSelectedPlayerValue(val);
    CurrentPlayer = selectedDogArray[val];
    if (CurrentPlayer) engine::Log::Info("here" + CurrentPlayer->name());
    if (MainCamera) MainCamera->SetMianPos();
    selectedPlayerValue = PrefsManager::GetSelectedPlayerValue();

    ShowStats(val);
    if (val < static_cast<int>(CarNames.size())) SetLabel(CarName, CarNames[val]);
    ShowPagingButtons(val);

    selectedPlayerValue = ActivePlayervalue;
    SetShown(CurrentPlayer, true);
    if (CarChangingeffect) CarChangingeffect->Play();
}

// Play is the opposite of the other four controls: a locked vehicle can be bought or test-driven,
// an unlocked one played.
void ZVK_PlayerSelection::ShowLockedControls(bool locked) {
    SetPriceBadgeShown(locked);
    SetShown(lockSprite, locked);
    SetShown(Play, !locked);
    SetShown(unlockPlayerButton, locked);
    SetShown(TestDriveButton, locked);
}

// Switches the parent of the price text, so whatever surrounds the text goes with it; a text
// without a parent is switched on its own.
void ZVK_PlayerSelection::SetPriceBadgeShown(bool shown) {
    if (!PriceText) return;
    engine::Transform* badge = PriceText->transform().parent();
    SetShown(badge ? &badge->gameObject() : &PriceText->gameObject(), shown);
}

void ZVK_PlayerSelection::ShowBestDrift() {
    // Rounded down, so 1234.9 shows as 1234.
    const std::string shown = std::to_string(engine::Mathf::FloorToInt(savedValue));
    for (engine::Text* label : BestDrift) SetLabel(label, shown);
}

// Bars without a value (short stat lists in the scene data) are left as they are.
void ZVK_PlayerSelection::ShowStats(int val) {
    const Specification* spec =
        val < static_cast<int>(SpecificationValue.size()) ? SpecificationValue[val] : nullptr;
    if (!spec) return;
    // The shorter list sets the limit: with four bars and three values, bars 0 to 2 are filled.
    // The same value serves as the bar's endpoint and as its percentage text.
    for (size_t i = 0; i < sp_bar.size() && i < spec->Values.size(); ++i) {
        const int value = spec->Values[i];
        if (sp_bar[i]) {
            if (auto* bar = sp_bar[i]->GetComponent<ZVK_Filled>()) bar->SetEndpoint(value);
        }
        if (i < spacificationpaercetage.size())
            SetLabel(spacificationpaercetage[i], std::to_string(value) + "%");
    }
}

// With five vehicles, index 0 shows only the next button, 4 only the back button, and 1 to 3 show
// both.
void ZVK_PlayerSelection::ShowPagingButtons(int val) {
    if (val == LastVehicleIndex()) {
        SetShown(nextBtn, false);
        SetShown(backBtn, true);
        return;
    }
    SetShown(nextBtn, true);
    SetShown(backBtn, val != 0);
}

// Vehicle 0 counts as unlocked without a stored state, so there is a playable vehicle from the
// start.
bool ZVK_PlayerSelection::IsVehicleUnlocked(int val) const {
    return val == 0 || PrefsManager::GetPlayerState(val) != 0;
}

int ZVK_PlayerSelection::LastVehicleIndex() const {
    return static_cast<int>(selectedDogArray.size()) - 1;
}

// Needs at least one vehicle, because an empty list would make the range 0 to -1. With five
// vehicles 7 becomes 4 and -2 becomes 0, each with a warning.
int ZVK_PlayerSelection::ClampVehicleIndex(int val) const {
    const int clamped = engine::Mathf::Clamp(val, 0, LastVehicleIndex());
    if (clamped != val)
        engine::Log::Warning("ZVK_PlayerSelection: vehicle " + std::to_string(val) +
                             " is not in the showroom; showing vehicle " + std::to_string(clamped));
    return clamped;
}

// --- leaving the vehicle selection ---

void ZVK_PlayerSelection::Ps_PlayEvent() {
    GoToLevelSelect();
}

void ZVK_PlayerSelection::GoToLevelSelect() {
    // Fills the label at once, because Awake can lead here before the first Update has run.
    SetLabel(ls_cointext, std::to_string(PrefsManager::GetCoinsValue()));
    SelectDogPlay();
}

void ZVK_PlayerSelection::SelectDogPlay() {
    ZVK_SoundManager::Click();
    SetShown(levelSelectionCanvas, true);
}

void ZVK_PlayerSelection::BackToMainCanvas() {
    isGrage = false;
    ZVK_SoundManager::Click();
    if (MainCamera) MainCamera->SetMianPos();
    SetShown(dogSelectionCanvas, false);
    SetShown(menuCanvas, true);
    ShowPlayerNow(PrefsManager::GetSelectedPlayerValue());
    selectedPlayerValue = PrefsManager::GetSelectedPlayerValue();
    IsCutScene = true;
}

void ZVK_PlayerSelection::BackFromLevelScreen() {
    ZVK_SoundManager::Click();
    SetShown(fakeLoading, true);
    SetShown(levelSelectionCanvas, false);
    SetShown(dogSelectionCanvas, true);
    ShowPlayerNow(PrefsManager::GetSelectedPlayerValue());
    SetShown(MainNextBack, true);
    selectedPlayerValue = PrefsManager::GetSelectedPlayerValue();
}

void ZVK_PlayerSelection::GotoChracter_Slection() {
    PrefsManager::SetMoveFromChracterSlection(1.0f);
    LoadSceneThroughLoading("ZVK_Chracter_Slection");
    AdvertConventions::ReloadInterstitial();
    Invoke("showInterAd", 3.0f);
}

void ZVK_PlayerSelection::SetLevelValue(int lValue) {
    LoadGamePlay();
    ZVK_SoundManager::Click();
    PrefsManager::SetCurrentLevel(lValue);
}

void ZVK_PlayerSelection::LoadGamePlay() {
    LoadSceneThroughLoading("ZVK_GamePlay");
}

// Without a panel or a loader no load is started, and a warning names the cause.
void ZVK_PlayerSelection::LoadSceneThroughLoading(const char* sceneName) {
    if (!LOADING) {
        engine::Log::Warning(std::string("ZVK_PlayerSelection: no LOADING panel to load ") +
                             sceneName);
        return;
    }
    LOADING->SetActive(true);
    if (auto* loader = LOADING->GetComponentInChildren<AsyncSceneLoader>(true))
        loader->LoadScene(sceneName);
    else
        engine::Log::Warning("ZVK_PlayerSelection: the LOADING panel has no scene loader");
}

void ZVK_PlayerSelection::ForTutorialPlay() {
    SetShown(levelSelectionCanvas, true);
    SetShown(menuCanvas, false);
    SetShown(LOADING, true);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetLevelMode(0);
}

void ZVK_PlayerSelection::showInterAd() {
    RunAsync(ShowInterAdRoutine());
}

engine::Routine ZVK_PlayerSelection::ShowInterAdRoutine() {
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
}

// --- unlocking ---

void ZVK_PlayerSelection::UnlockSelectedDog() {
    // ActivePlayervalue can lie past the end of Prices when the price list is shorter than the
    // vehicle list, so it is checked before the lookup.
    if (ActivePlayervalue < 0 || ActivePlayervalue >= static_cast<int>(Prices.size())) {
        engine::Log::Warning("ZVK_PlayerSelection: no price for vehicle " +
                             std::to_string(ActivePlayervalue));
        return;
    }
    UnlockDog(Prices[ActivePlayervalue]);
}

// Buys the vehicle in ActivePlayervalue, while dogVal is the price and not an index. Having
// exactly the price is enough: 500 coins and a price of 500 leave 0. Too few coins show notCash
// and change nothing stored.
void ZVK_PlayerSelection::UnlockDog(int dogVal) {
    ZVK_SoundManager::Click();
    const int coins = PrefsManager::GetCoinsValue();
    if (coins < dogVal) {
        SetShown(notCash, true);
        return;
    }
    PrefsManager::SetPlayerState(ActivePlayervalue, 1);
    PrefsManager::SetCoinsValue(coins - dogVal);
    Success_purchase();
    PrefsManager::SetLastJeepUnlock(ActivePlayervalue);
    // The lock sprite and price badge stay until HideTimeline clears them at the end of the
    // cut-scene.
    SetShown(Play, true);
    SetShown(unlockPlayerButton, false);
    SetShown(TestDriveButton, false);
}

void ZVK_PlayerSelection::OffNoCash() {
    SetShown(notCash, false);
}

// Only the controls change: no unlock state is stored, so ShowPlayerNow still treats a locked
// vehicle as locked afterwards. The selection is stored before the scene change so that the next
// scene can open on this vehicle.
void ZVK_PlayerSelection::TestDrive() {
    SetShown(lockSprite, false);
    ZVK_SoundManager::Click();
    SetPriceBadgeShown(false);
    SetShown(Play, true);
    SetShown(unlockPlayerButton, false);
    SetShown(TestDriveButton, false);
    PrefsManager::SetSelectedPlayerValue(selectedPlayerValue);
    GotoChracter_Slection();
}

// --- cut-scenes ---

void ZVK_PlayerSelection::Success_purchase() {
    StartCutScene(true, "HideTimeline");
}

void ZVK_PlayerSelection::PlayCutScne() {
    StartCutScene(false, "StopCutScene");
}

// Hides the UI and the showroom camera, plays the timeline and schedules endCall to undo this. The
// string has to name a method that restores the UI, cameras and sounds, as HideTimeline and
// StopCutScene do. The value of isGrage must stay the same until then, or the other UI would be
// brought back and this one left invisible.
void ZVK_PlayerSelection::StartCutScene(bool celebratePurchase, const char* endCall) {
    engine::Time::SetTimeScale(1.0f);
    SetActiveUiAlpha(0.0f);
    SetShown(CutSceanCamera, true);
    SetShowroomCameraShown(false);
    if (celebratePurchase) SetShown(SkipButton, false);
    SetShown(Timeline, true);
    if (Director) Director->Play();
    if (celebratePurchase) stoppanel = true;
    const float duration = Director ? Director->duration : 0.0f;
    // A timeline of 5 seconds ends the cut-scene after 4.1; one shorter than 0.9, or no Director,
    // gives 0 instead of a negative delay.
    Invoke(endCall, engine::Mathf::Max(0.0f, duration - kCutSceneEarlyEnd));
    SetShowroomSounds(false);
    IsCutScene = true;
}

void ZVK_PlayerSelection::HideTimeline() {
    RunAsync(HideTimelineRoutine());
}

// Ends a purchase cut-scene. The buying controls are set to the unlocked state by hand, because
// UnlockDog does not run ShowPlayerNow again. The success panel stays up during the wait, while
// IsCutScene is already cleared before it.
engine::Routine ZVK_PlayerSelection::HideTimelineRoutine() {
    SetActiveUiAlpha(1.0f);
    SetShown(successPannel, stoppanel);
    SetShown(CutSceanCamera, false);
    SetShowroomCameraShown(true);
    SetShown(Timeline, false);
    SetShowroomSounds(true);
    SetShown(lockSprite, false);
    SetShown(unlockPlayerButton, false);
    SetShown(Play, true);
    SetShown(SkipButton, true);
    SetPriceBadgeShown(false);
    IsCutScene = false;
    co_await engine::Delay{3000};
    Offsuccess();
}

void ZVK_PlayerSelection::Offsuccess() {
    SetShown(successPannel, false);
    // Cleared so that a later HideTimeline without a purchase does not show the panel again.
    stoppanel = false;
}

// Restores what StartCutScene changed but leaves the lock, price and Play controls alone, since
// nothing was bought.
void ZVK_PlayerSelection::StopCutScene() {
    SetActiveUiAlpha(1.0f);
    SetShown(CutSceanCamera, false);
    SetShowroomCameraShown(true);
    SetShown(Timeline, false);
    SetShowroomSounds(true);
    IsCutScene = false;
}

// A UI faded out for a cut-scene also lets taps through: its buttons cannot be pressed unseen.
void ZVK_PlayerSelection::SetActiveUiAlpha(float alpha) {
    engine::CanvasGroup* ui = isGrage ? GrageUi : Manuui;
    if (!ui) return;
    ui->alpha = alpha;
    ui->blocksRaycasts = alpha > 0.0f;
}

void ZVK_PlayerSelection::SetShowroomCameraShown(bool shown) {
    if (MainCamera) MainCamera->gameObject().SetActive(shown);
}

// Silences the showroom while a cut-scene plays.
void ZVK_PlayerSelection::SetShowroomSounds(bool enabled) {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(enabled);
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(enabled);
}
