/*
 * Switches the gameplay scene's screens: the HUD, pause, settings, fuel, the car panel, the
 * mission offer and the end screens. Button methods that need an advert break or a wait start a
 * routine with RunAsync and return. HideGamePlay and ShowGamePlay take the HUD away and bring it
 * back for the other screens. The time scale and the listener volume are global, so a path that
 * sets one to zero relies on a later one to restore it. Ending a free-mode mission clears
 * missionon first, and GiveTheWorldBack then restores the open world; level mode 0 moves on by
 * loading a scene.
 */
#include "game/gameplay/ZVK_UiManager.h"

#include <charconv>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/QualitySettings.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/player/ZVK_GameControl.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_Admob.h"
#include "game/services/ZVK_AdsCall.h"
#include "game/vehicles/CarActivatorManager.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/sceneloader/AsyncSceneLoader.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"

using ZVK_Mediation::ZVK_AdsCall;

HT_REFLECT(ZVK_UiManager, engine::Component) {
    using M = ZVK_UiManager;
    type.Field("ObjectivePannel", &M::ObjectivePannel);
    type.Field("ObjectiveText", &M::ObjectiveText);
    type.Field("Pause", &M::Pause);
    type.Field("Fail", &M::Fail);
    type.Field("Complete", &M::Complete);
    type.Field("controls", &M::controls);
    type.Field("TpsControle", &M::TpsControle);
    type.Field("Loading", &M::Loading);
    type.Field("LoadingMission", &M::LoadingMission);
    type.Field("OutOfFuel", &M::OutOfFuel);
    type.Field("error", &M::error);
    type.Field("CutScene", &M::CutScene);
    type.Field("Checkpointbar", &M::Checkpointbar);
    type.Field("Map", &M::Map);
    type.Field("CallPanel", &M::CallPanel);
    type.Field("MissIonPanel", &M::MissIonPanel);
    type.Field("rateusPanel", &M::rateusPanel);
    type.Field("CarPanel", &M::CarPanel);
    type.Field("AdBrakepanel", &M::AdBrakepanel);
    type.Field("Fadeimage", &M::Fadeimage);
    type.Field("DeadPanel", &M::DeadPanel);
    type.Field("wasted", &M::wasted);
    type.Field("blankimage", &M::blankimage);
    type.Field("EffectForcoin", &M::EffectForcoin);
    type.Field("fuelBar", &M::fuelBar);
    type.Field("volume_value", &M::volume_value);
    type.Field("PercentageText", &M::PercentageText);
    type.Field("Low", &M::Low);
    type.Field("Med", &M::Med);
    type.Field("High", &M::High);
    type.Field("arrow", &M::arrow);
    type.Field("steering", &M::steering);
    type.Field("tild", &M::tild);
    type.Field("musicbuttonON", &M::musicbuttonON);
    type.Field("musicebuttonOff", &M::musicebuttonOff);
    type.Field("SounButtonON", &M::SounButtonON);
    type.Field("SoundButtonOFF", &M::SoundButtonOFF);
    type.Field("displayText", &M::displayText);
    type.Field("uiPanel", &M::uiPanel);
    type.Field("capturedImage", &M::capturedImage);
    type.Field("resumeButton", &M::resumeButton);
    type.Field("rewradMoneyText", &M::rewradMoneyText);
    type.Field("SpeedCaputer", &M::SpeedCaputer);
    type.Field("AdButtonForranmp", &M::AdButtonForranmp);
    type.Field("RanmpValuetext", &M::RanmpValuetext);
    type.Field("isStart", &M::isStart);
    type.Field("TotalLevels", &M::TotalLevels);
    // fadeof, OnrateUs, OffError and showInterAd are also started by name through Invoke, so a
    // name changed here has to change in those calls as well.
    type.Method("HideGamePlay", &M::HideGamePlay);
    type.Method("ShowGamePlay", &M::ShowGamePlay);
    type.Method("ShowPause", &M::ShowPause);
    type.Method("Restart", &M::Restart);
    type.Method("Resume", &M::Resume);
    type.Method("SetTimeScale", &M::SetTimeScale);
    type.Method("ShowObjective", &M::ShowObjective);
    type.Method("HideObjectivePannel", &M::HideObjectivePannel);
    type.Method("SetGraphicQuality", &M::SetGraphicQuality);
    type.Method("SetControlls", &M::SetControlls);
    type.Method("ClickSound", &M::ClickSound);
    type.Method("MuteEvent", &M::MuteEvent);
    type.Method("UnMuteEvent", &M::UnMuteEvent);
    type.Method("ONmusic", &M::ONmusic);
    type.Method("OFFmusic", &M::OFFmusic);
    type.Method("SettingVolume", &M::SettingVolume);
    type.Method("FillFuelbar", &M::FillFuelbar);
    type.Method("FillFuelTank", &M::FillFuelTank);
    type.Method("FullTankWithVideo", &M::FullTankWithVideo);
    type.Method("OffError", &M::OffError);
    type.Method("OnrateUs", &M::OnrateUs);
    type.Method("fadeof", &M::fadeof);
    type.Method("OnCarpanel", &M::OnCarpanel);
    type.Method("OFFCarpanel", &M::OFFCarpanel);
    type.Method("AcceptCall", &M::AcceptCall);
    type.Method("Rejectcall", &M::Rejectcall);
    type.Method("ShowComplete", &M::ShowComplete);
    type.Method("ShowFail", &M::ShowFail);
    type.Method("Continue", &M::Continue);
    type.Method("RestartMission", &M::RestartMission);
    type.Method("Restart", &M::Restart);
    type.Method("Next", &M::Next);
    type.Method("Home", &M::Home);
    type.Method("showInterAd", &M::showInterAd);
    type.Method("OpenExitMission", &M::OpenExitMission);
    type.Method("CloseExitMission", &M::CloseExitMission);
    type.Method("ExitMission", &M::ExitMission);
}

namespace {

// The float constants are seconds for Invoke, the integer ones milliseconds for engine::Delay.
constexpr float kFadeSeconds = 3.0f;
constexpr float kRateUsSeconds = 50.0f;
constexpr float kErrorSeconds = 4.0f;
constexpr int kPauseReloadMs = 2000;
constexpr int kCarPanelReloadMs = 1000;
constexpr int kEndScreenReloadMs = 1000;
constexpr int kBackToTheWorldReloadMs = 2000;
constexpr int kAfterLeavingReloadMs = 1000;

// A null reference is skipped, so a scene may leave a screen or button unassigned.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A GameObject pointer takes the plain overload above, because a non-template match wins. Other
// component pointers come here, and the whole object they sit on is switched.
template <class C>
void SetShown(C* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

bool IsShown(engine::GameObject* object) {
    return object && object->activeSelf();
}

// Shows the mark of `value` (0, 1 or 2) and hides the other two; false for any other value.
bool ShowOnlyMark(int value, engine::GameObject* zero, engine::GameObject* one,
                  engine::GameObject* two) {
    // The range is checked before anything is switched, so a value such as 3 leaves all three
    // marks as they were.
    if (value < 0 || value > 2) return false;
    SetShown(zero, value == 0);
    SetShown(one, value == 1);
    SetShown(two, value == 2);
    return true;
}

// The mission timer's display, when the scene has a timer.
engine::GameObject* TimerObject() {
    return ZVK_TimeController::Instance ? ZVK_TimeController::Instance->TimerObject : nullptr;
}

ZVK_OpenWorldManager* Missions() {
    return ZVK_OpenWorldManager::Instance;
}

_LevelProperties_Old* CurrentMission() {
    ZVK_OpenWorldManager* missions = Missions();
    return missions ? missions->CurrentMissionProperties : nullptr;
}

bool FreeMissionRunning() {
    return PrefsManager::IsFreeMode() && Missions() && Missions()->missionon;
}

void StopMissionTimer() {
    if (ZVK_TimeController* timer = ZVK_TimeController::Instance) timer->StopTimer();
}

void SetVehicleCameraCinematic(bool cinematic) {
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level || !level->vehicleCamera) return;
    if (cinematic)
        level->vehicleCamera->SetCinematicMode();
    else
        level->vehicleCamera->SetThirdPersonMode();
}

// The clip is named by a pointer to member, so it is read from whichever manager is current;
// without a manager nothing plays.
void PlayOnMusicSource(ZVK_SoundManager::Clip ZVK_SoundManager::*clip) {
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) sound->PlayAudio(sound->*clip);
}

// True implies that ZVK_GameManager::Instance is set, which callers rely on when they use it
// unchecked. CurrentCar may still be null.
bool IsDriving() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    return game && game->TpsStatus == PlayerStatus::CarDriving;
}

// With its controls gone the player's car would roll on unsteered behind the screen (into the
// water, whose restart would then replace an end screen): it holds the handbrake until the
// controls are back and set the inputs again.
void HoldPlayerCar() {
    if (!IsDriving() || !ZVK_GameManager::Instance->CurrentCar) return;
    if (auto* car = ZVK_GameManager::Instance->CurrentCar->GetComponent<CarController>())
        car->SetInputs(0.0f, 0.0f, 0.0f, true);
}

// "55" for 55, "55.5" for 55.5: the shortest form that reads back as the same float.
std::string VolumeLabel(float value) {
    char buffer[32];
    auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (failure != std::errc()) return "%";
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    return std::string(buffer, end) + "%";
}

}  // namespace

// --- lifetime ---

void ZVK_UiManager::Awake() {
    instance = this;
    // Scene calls cannot pass a slider's changing value, so the listener is added here.
    if (volume_value) volume_value->AddValueListener([this](float value) { SettingVolume(value); });
    Invoke("fadeof", kFadeSeconds);
    // ShowPauseNow and OpenExitMission set the global time scale to zero; this keeps the scene
    // from starting frozen.
    engine::Time::SetTimeScale(1.0f);
    // The main menu opens on its own first screen when the player comes back from here.
    PrefsManager::SetMoveFromChracterSlection(0);
}

void ZVK_UiManager::OnEnable() {
    engine::Time::SetTimeScale(1.0f);
    ProgressAnalytics::NewProgressionEvent(ProgressionStatus::Start, PrefsManager::GetGameMode(),
                                           PrefsManager::GetCurrentLevel());
    StartAdverts();
    ShowMusicButtons();
    ShowSoundButtons();
    // A stored zero schedules the rate-us panel 50 seconds ahead; any other value keeps it hidden.
    if (PrefsManager::GetRateUS() != 0.0f)
        SetShown(rateusPanel, false);
    else
        Invoke("OnrateUs", kRateUsSeconds);
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) sound->PlayAudio(sound->BgSound);
    engine::Time::SetTimeScale(1.0f);
    // Restart and Home set the listener to zero before they load a scene, so the sound has to be
    // raised again here.
    engine::AudioListener::SetVolume(1.0f);
    // Free mode begins without a running mission; ShowMissionProgress shows the checkpoint bar
    // once there is one.
    if (PrefsManager::IsFreeMode()) {
        SetShown(Checkpointbar, false);
        SetShown(CutScene, false);
    }
}

void ZVK_UiManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZVK_UiManager::StartAdverts() {
    AdvertConventions::ShowScreenBanners();
    if (ZVK_Mediation::ZVK_Admob::Inctance)
        ZVK_Mediation::ZVK_Admob::Inctance->SetGamePlayFrequency();
}

void ZVK_UiManager::ShowMusicButtons() {
    const bool on = PrefsManager::GetMusic() != 0.0f;
    SetShown(musicebuttonOff, !on);
    SetShown(musicbuttonON, on);
}

void ZVK_UiManager::ShowSoundButtons() {
    // SettingVolume stores the slider's value under this preference too, so it is not just 0 or 1:
    // any value but zero, such as 55, counts as on.
    const bool on = PrefsManager::GetSound() != 0.0f;
    SetShown(SoundButtonOFF, !on);
    SetShown(SounButtonON, on);
}

// --- HUD ---

void ZVK_UiManager::HideGamePlay() {
    if (ZVK_GameControl* control = ZVK_GameControl::manager) control->ResetJoystick();
    SetShown(controls, false);
    HoldPlayerCar();
    SetShown(Map, false);
    SetShown(TpsControle, false);
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) {
        SetShown(level->NavigationCanvas, false);
        SetShown(level->coinBar, false);
    }
    if (IsShown(Checkpointbar)) SetShown(Checkpointbar, false);
    if (engine::GameObject* timer = TimerObject(); IsShown(timer)) SetShown(timer, false);
}

// Sets time running as well as showing the HUD, so a caller that wants the game held has to set
// the time scale to zero after this call, not before it.
void ZVK_UiManager::ShowGamePlay() {
    engine::Time::SetTimeScale(1.0f);
    if (IsDriving()) {
        SetShown(controls, true);
        if (controls) {
            // A panel that is active but has an alpha of zero would still be invisible, so the
            // alpha is set too.
            if (auto* group = controls->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
        }
        SetShown(TpsControle, false);
    } else {
        SetShown(controls, false);
        SetShown(TpsControle, true);
    }
    SetShown(Map, true);
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) {
        SetShown(level->NavigationCanvas, true);
        SetShown(level->coinBar, true);
    }
    if (ZVK_GameControl* control = ZVK_GameControl::manager) control->RestoreJoystick();
    ShowMissionProgress();
}

// The timer and the checkpoint bar come back only while something is being played: a free-mode
// mission with missionon set, or a level in level mode 0 that has its properties.
// EndRunningMission clears missionon, so a HUD shown after an end screen comes without them.
void ZVK_UiManager::ShowMissionProgress() {
    bool running = false;
    if (PrefsManager::IsFreeMode()) {
        running = ZVK_OpenWorldManager::Instance && ZVK_OpenWorldManager::Instance->missionon;
    } else {
        const ZVK_LevelManager* level = ZVK_LevelManager::instace;
        running = PrefsManager::GetLevelMode() == 0 && level && level->currentZvkLevelProperties;
    }
    if (!running) return;
    SetShown(TimerObject(), true);
    SetShown(Checkpointbar, true);
}

// --- pause ---

void ZVK_UiManager::ShowPause() {
    RunAsync(ShowPauseRoutine());
}

engine::Routine ZVK_UiManager::ShowPauseRoutine() {
    ClickSound();
    // The pause takes hold only when the break is over. A car offer can come up in the meantime,
    // and ShowPauseNow withdraws it first.
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    co_await ShowPauseNow();
}

engine::Routine ZVK_UiManager::ShowPauseNow() {
    WithdrawCarOffer();
    SetShown(Pause, true);
    engine::AudioListener::SetVolume(0.0f);
    SetVehicleListenerEnabled(false);
    SetTimeScale(0.0f);
    // HideGamePlay leaves the time scale alone, so the zero set above stands. It also puts the
    // handbrake on if the player is driving.
    HideGamePlay();
    // Real time: the game is paused meanwhile.
    co_await ReloadInterstitialAfter(kPauseReloadMs);
}

// Reverses ShowPauseNow: time, HUD, global volume and the vehicle camera's listener all come back.
// The listener has to be enabled here because ShowGamePlay does not touch it.
void ZVK_UiManager::Resume() {
    SetShown(Pause, false);
    engine::Time::SetTimeScale(1.0f);
    ShowGamePlay();
    engine::AudioListener::SetVolume(1.0f);
    SetVehicleListenerEnabled(true);
}

// An offer that finds the player paused is taken back and comes again later, as when it fires
// during a pause; here it came up during the pause's own advert break, so pause takes over.
// An end screen takes it back the same way.
void ZVK_UiManager::WithdrawCarOffer() {
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    // Without an offer on screen neither call below is made, so pausing does not disturb the
    // manager's own timing of offers.
    if (!game || !IsShown(game->CarPanelBase)) return;
    game->CallForPanel();
    game->OffPanel();
}

void ZVK_UiManager::SetTimeScale(float timescale) {
    engine::Time::SetTimeScale(timescale);
}

void ZVK_UiManager::SetVehicleListenerEnabled(bool enabled) {
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level || !level->vehicleCamera) return;
    if (auto* listener = level->vehicleCamera->GetComponentInChildren<engine::AudioListener>(true))
        listener->SetEnabled(enabled);
}

// --- objective ---

void ZVK_UiManager::ShowObjective(std::string statment) {
    if (ObjectiveText) ObjectiveText->text = std::move(statment);
    if (PrefsManager::IsFreeMode()) {
        SetShown(ObjectivePannel, false);
        engine::Time::SetTimeScale(1.0f);
    } else if (PrefsManager::GetLevelMode() == 1) {
        SetShown(ObjectivePannel, false);
    }
}

void ZVK_UiManager::HideObjectivePannel() {
    SetShown(ObjectivePannel, false);
    engine::Time::SetTimeScale(1.0f);
    ShowGamePlay();
}

// --- settings ---

void ZVK_UiManager::SetGraphicQuality(int value) {
    PrefsManager::SetGameQuality(value);
    // Quality 2 is the lowest engine level, 0 the highest.
    if (ShowOnlyMark(value, High, Med, Low)) engine::QualitySettings::SetQualityLevel(value);
    // While isStart is set the quality changes without a click.
    if (!isStart) ClickSound();
}

void ZVK_UiManager::SetControlls(int value) {
    ClickSound();
    // The result is not needed here: a number outside 0 to 2 moves no mark but is still stored
    // below.
    ShowOnlyMark(value, arrow, steering, tild);
    PrefsManager::SetControlls(value);
}

// Uses the effects source like any other effect, so a click cuts off the one still playing.
void ZVK_UiManager::ClickSound() {
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance)
        sound->PlayOneShotSounds(sound->click);
}

void ZVK_UiManager::MuteEvent() {
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(false);
    PrefsManager::SetSound(0.0f);
}

void ZVK_UiManager::UnMuteEvent() {
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(true);
    // Comes after the source is enabled, so that the click can be heard.
    ClickSound();
    PrefsManager::SetSound(1.0f);
}

// Switches the music off and stores zero, whatever the name suggests; OFFmusic is its opposite.
// The source is only disabled and keeps its clip.
void ZVK_UiManager::ONmusic() {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(false);
    PrefsManager::SetMusic(0.0f);
}

void ZVK_UiManager::OFFmusic() {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(true);
    PrefsManager::SetMusic(1.0f);
}

// The slider counts in percent while the listener takes a fraction: 55 shows "55%" and sets the
// listener to 0.55.
void ZVK_UiManager::SettingVolume(float volumeSlider) {
    if (PercentageText) PercentageText->text = VolumeLabel(volumeSlider);
    if (volume_value) PrefsManager::SetSound(volume_value->value());
    engine::AudioListener::SetVolume(volumeSlider / 100.0f);
}

// --- fuel ---

void ZVK_UiManager::FillFuelbar(float fillAmount) {
    if (fuelBar) fuelBar->SetFillAmount(fillAmount);
    // A positive amount does not hide the panel again; FillFuelTank and FullTankWithVideo do that.
    if (fillAmount <= 0.0f) SetShown(OutOfFuel, true);
}

void ZVK_UiManager::FillFuelTank() {
    const int coins = PrefsManager::GetCoinsValue();
    // The balance has to exceed the price, so a purchase leaves at least one coin. Otherwise
    // nothing is taken and the error shows for four seconds.
    if (coins <= kFuelPrice) {
        SetShown(error, true);
        Invoke("OffError", kErrorSeconds);
    } else {
        PrefsManager::SetCoinsValue(coins - kFuelPrice);
    }
    SetShown(OutOfFuel, false);
}

void ZVK_UiManager::FullTankWithVideo() {
    SetShown(OutOfFuel, false);
}

void ZVK_UiManager::OffError() {
    SetShown(error, false);
}

// --- rate-us, fade ---

void ZVK_UiManager::OnrateUs() {
    SetShown(rateusPanel, true);
    HideGamePlay();
}

void ZVK_UiManager::fadeof() {
    SetShown(Fadeimage, false);
}

// --- car panel ---

void ZVK_UiManager::OnCarpanel() {
    RunAsync(OnCarpanelRoutine());
}

void ZVK_UiManager::OFFCarpanel() {
    RunAsync(OFFCarpanelRoutine());
}

engine::Routine ZVK_UiManager::OnCarpanelRoutine() {
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    // Silenced only after the advert break. The sound stays off while the panel is open, until
    // OFFCarpanelRoutine raises it.
    engine::AudioListener::SetVolume(0.0f);
    ProgressAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::Interstitial, "Admob",
                                  "Mobile_Open");
    SetShown(CarPanel, true);
    // This routine does not stop time, so a car that kept its speed would travel on behind the
    // panel. Both its linear and its angular velocity are cleared.
    if (IsDriving()) {
        if (engine::GameObject* car = ZVK_GameManager::Instance->CurrentCar) {
            if (auto* body = car->GetComponent<engine::Rigidbody>()) {
                body->SetVelocity(engine::Vector3());
                body->SetAngularVelocity(engine::Vector3());
            }
        }
    }
    co_await ReloadInterstitialAfter(kCarPanelReloadMs);
}

engine::Routine ZVK_UiManager::OFFCarpanelRoutine() {
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    SetShown(CarPanel, false);
    co_await ReloadInterstitialAfter(kCarPanelReloadMs);
    // Follows the wait above, so the sound returns about a second after the panel has gone.
    engine::AudioListener::SetVolume(1.0f);
}

// --- mission offer ---

void ZVK_UiManager::AcceptCall() {
    engine::Time::SetTimeScale(1.0f);
    if (ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance) {
        SetShown(missions->AllMissiontriggers, false);
        // ContinueRoutine adds one to the number without a limit, so the wrap happens here: with
        // TotalMisson at 10, the last valid number is 9 and 10 becomes 0.
        if (PrefsManager::GetCurrentMission() >= missions->TotalMisson)
            PrefsManager::SetCurrentMission(0);
    }
    SetShown(MissIonPanel, false);
    SetShown(LoadingMission, true);
    if (CarActivatorManager* activator = CarActivatorManager::insctance)
        activator->SetEnabled(false);
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level) return;
    // Only the player's own car (or the chosen one when walking) stays in the world.
    engine::GameObject* keep =
        IsDriving() ? ZVK_GameManager::Instance->CurrentCar : level->SelectedPlayer;
    // The kept car is usually one of AllCars and is hidden when its turn comes, so each pass shows
    // it again. With an empty list no car is touched.
    for (engine::GameObject* car : level->AllCars) {
        SetShown(car, false);
        SetShown(keep, true);
    }
}

// The stored mission number and the start zones stay as they are, so the same mission can be
// offered again.
void ZVK_UiManager::Rejectcall() {
    engine::Time::SetTimeScale(1.0f);
    SetShown(MissIonPanel, false);
}

// --- end screens ---

void ZVK_UiManager::ShowComplete() {
    RunAsync(ShowCompleteRoutine());
}

engine::Routine ZVK_UiManager::ShowCompleteRoutine() {
    PlayOnMusicSource(&ZVK_SoundManager::LevelComplete);
    SetVehicleCameraCinematic(true);
    LevelCompleteNow();
    SetShown(Map, false);
    // StopTimer also writes the elapsed time to the end-screen texts, so it is needed even though
    // LevelCompleteNow has already hidden the timer.
    StopMissionTimer();
    HideCheckpointbarOfAMission();
    co_await ReloadInterstitialAfter(kEndScreenReloadMs);
}

void ZVK_UiManager::LevelCompleteNow() {
    WithdrawCarOffer();
    SetShown(Complete, true);
    HideGamePlay();
    // A free-mode mission reports no progression.
    if (PrefsManager::IsFreeMode()) {
        EndRunningMission();
        return;
    }
    const int levelMode = PrefsManager::GetLevelMode();
    // Level modes 0 and 1 raise the same unlock counter; in another mode the completion is only
    // reported.
    if (levelMode == 0 || levelMode == 1) RaiseUnlockedLevel();
    ProgressAnalytics::NewProgressionEvent(ProgressionStatus::Complete, PrefsManager::GetGameMode(),
                                           PrefsManager::GetCurrentLevel());
}

// Completing the highest level reached opens the next one; a replayed level opens nothing.
void ZVK_UiManager::RaiseUnlockedLevel() {
    const int current = PrefsManager::GetCurrentLevel();
    // The lambda reads the stored unlock number on each call, so the two log lines show it before
    // and after the change.
    const auto logPair = [current] {
        engine::Log::Info(std::to_string(current) + " " +
                          std::to_string(PrefsManager::GetLevelLocking()));
    };
    logPair();
    // With 4 unlocked, completing level 4 raises the number to 5, and replaying level 2 leaves it
    // at 5. It rises by one at a time, even when the current level is further ahead.
    if (current >= PrefsManager::GetLevelLocking())
        PrefsManager::SetLevelLocking(PrefsManager::GetLevelLocking() + 1);
    logPair();
}

void ZVK_UiManager::ShowFail() {
    RunAsync(ShowLevelFailNow());
    // The routine has reached its first wait by now.
    PlayOnMusicSource(&ZVK_SoundManager::levelFail);
}

engine::Routine ZVK_UiManager::ShowLevelFailNow() {
    SetVehicleCameraCinematic(true);
    SetShown(Map, false);
    // The countdown itself can lead here. StopTimer then clears isTimeOver, and HandleTimeOut sets
    // it again once ShowFail has returned.
    StopMissionTimer();
    WithdrawCarOffer();
    SetShown(Fail, true);
    engine::Time::SetTimeScale(1.0f);
    HideGamePlay();
    if (PrefsManager::IsFreeMode()) {
        EndRunningMission();
        HideCheckpointbarOfAMission();
    } else if (PrefsManager::GetLevelMode() == 0) {
        SetShown(Fail, true);
    }
    // Unlike a completion, a failure is reported in free mode as well.
    ProgressAnalytics::NewProgressionEvent(ProgressionStatus::Fail, PrefsManager::GetGameMode(),
                                           PrefsManager::GetCurrentLevel());
    co_await ReloadInterstitialAfter(kEndScreenReloadMs);
}

// Complete, fail and exit all end a free-mode mission the same way.
void ZVK_UiManager::EndRunningMission() {
    // The mission is only deactivated and stays in CurrentMissionProperties, so
    // HideCheckpointbarOfAMission and RestartMissionRoutine still find it afterwards.
    if (_LevelProperties_Old* mission = CurrentMission()) mission->gameObject().SetActive(false);
    if (ZVK_OpenWorldManager* missions = Missions()) missions->missionon = false;
}

void ZVK_UiManager::HideCheckpointbarOfAMission() {
    if (CurrentMission()) SetShown(Checkpointbar, false);
}

void ZVK_UiManager::Continue() {
    RunAsync(ContinueRoutine());
}

engine::Routine ZVK_UiManager::ContinueRoutine() {
    engine::AudioListener::SetVolume(1.0f);
    SetVehicleCameraCinematic(false);
    // Outside free mode there is no world to give back: level mode 0 goes on to the next level,
    // and other modes end here with only the sound and the camera restored.
    if (!PrefsManager::IsFreeMode()) {
        if (PrefsManager::GetLevelMode() == 0) Next();
        co_return;
    }
    ClickSound();
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    // The new number may equal TotalMisson after the last mission; AcceptCall brings it back to
    // zero.
    PrefsManager::SetCurrentMission(PrefsManager::GetCurrentMission() + 1);
    SetShown(AdBrakepanel, false);
    SetShown(Fail, false);
    SetShown(Complete, false);
    GiveTheWorldBack();
    HideCheckpointbarOfAMission();
    engine::AudioListener::SetVolume(1.0f);
    co_await ReloadInterstitialAfter(kBackToTheWorldReloadMs);
}

// What a mission took from the open world comes back: the cars, the car activator, the music,
// the mission start zones, the HUD and the traffic.
void ZVK_UiManager::GiveTheWorldBack() {
    if (CarActivatorManager* activator = CarActivatorManager::insctance)
        activator->SetEnabled(true);
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) {
        engine::GameObject* own =
            IsDriving() ? ZVK_GameManager::Instance->CurrentCar : level->SelectedPlayer;
        // The player's car is shown on each pass too, which covers a car that is not in AllCars
        // itself. AcceptCall hid the cars with the same kind of loop.
        for (engine::GameObject* car : level->AllCars) {
            SetShown(car, true);
            SetShown(own, true);
        }
    }
    PlayOnMusicSource(&ZVK_SoundManager::BgSound);
    if (ZVK_OpenWorldManager* missions = Missions()) SetShown(missions->AllMissiontriggers, true);
    // missionon has to be cleared before this point, or ShowMissionProgress would bring back the
    // timer and the checkpoint bar. The end screens and ExitMissionRoutine do that through
    // EndRunningMission.
    ShowGamePlay();
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (game && game->TrafficSpawn) {
        if (auto* spawner = game->TrafficSpawn->gameObject().GetComponent<TrafficSpawner>())
            SetShown(spawner->trafficCarParent, true);
    }
}

void ZVK_UiManager::RestartMission() {
    RunAsync(RestartMissionRoutine());
}

engine::Routine ZVK_UiManager::RestartMissionRoutine() {
    engine::AudioListener::SetVolume(1.0f);
    SetVehicleCameraCinematic(false);
    // Restart and RestartMission call each other, but cannot loop: this way is taken only outside
    // free mode, and Restart comes here only within it.
    if (!PrefsManager::IsFreeMode()) {
        if (PrefsManager::GetLevelMode() == 0) Restart();
        co_return;
    }
    // A mission starts itself when its object is activated, so one that is still active has to be
    // switched off before the loading screen can start it again.
    if (_LevelProperties_Old* mission = CurrentMission()) mission->gameObject().SetActive(false);
    ClickSound();
    SetShown(Fail, false);
    SetShown(Complete, false);
    HideGamePlay();
    // The mission loading screen starts the current mission again when its bar is full.
    SetShown(LoadingMission, true);
    HideCheckpointbarOfAMission();
    co_await ReloadInterstitialAfter(kBackToTheWorldReloadMs);
}

void ZVK_UiManager::Restart() {
    SetShown(Complete, false);
    SetShown(Fail, false);
    // Only a mission still running restarts in place (the water hazard); after its end
    // screen the scene reloads.
    if (FreeMissionRunning()) {
        RestartMission();
        return;
    }
    engine::Time::SetTimeScale(1.0f);
    LoadSceneBehindLoading("ZVK_GamePlay");
    ClickSound();
    engine::AudioListener::SetVolume(0.0f);
    // Asks for the next interstitial now, ahead of the advert break that showInterAd runs after
    // the delay below.
    AdvertConventions::ReloadInterstitial();
    Invoke("showInterAd", kLeaveAdvertSeconds);
}

void ZVK_UiManager::Next() {
    SetShown(Complete, false);
    SetShown(Fail, false);
    const int next = PrefsManager::GetCurrentLevel() + 1;
    // Stored before the load, because OnEnable in the next gameplay scene reports the current
    // level from this preference. With TotalLevels at 10, finishing level 8 loads level 9, while
    // finishing level 9 stores 10 and opens the menu.
    PrefsManager::SetCurrentLevel(next);
    // After the last level the series is done: back to the menu.
    LoadSceneBehindLoading(next < TotalLevels ? "ZVK_GamePlay" : "ZVK_MainMenu");
    AdvertConventions::ReloadInterstitial();
    Invoke("showInterAd", kNextAdvertSeconds);
}

// Unlike Restart, this does not ask whether a mission is running: it leaves for the menu without
// ending the mission or reporting a failure.
void ZVK_UiManager::Home() {
    engine::Time::SetTimeScale(1.0f);
    SetShown(Complete, false);
    engine::AudioListener::SetVolume(0.0f);
    SetShown(Fail, false);
    LoadSceneBehindLoading("ZVK_MainMenu");
    ClickSound();
    AdvertConventions::ReloadInterstitial();
    Invoke("showInterAd", kLeaveAdvertSeconds);
}

void ZVK_UiManager::LoadSceneBehindLoading(const std::string& scene) {
    SetShown(Loading, true);
    // The loader is looked for inside the loading screen, which is why that screen is shown first.
    // If there is none, the current scene stays and the warning names the scene that was wanted.
    auto* loader = Loading ? Loading->GetComponentInChildren<AsyncSceneLoader>(true) : nullptr;
    if (loader)
        loader->LoadScene(scene);
    else
        engine::Log::Warning(gameObject().Path() + ": ZVK_UiManager.Loading has no " +
                             "AsyncSceneLoader, so " + scene + " is not loaded");
}

void ZVK_UiManager::showInterAd() {
    RunAsync(showInterAdRoutine());
}

// Last step of Restart, Next and Home, which each start it through Invoke after a delay of their
// own.
engine::Routine ZVK_UiManager::showInterAdRoutine() {
    engine::Time::SetTimeScale(1.0f);
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    co_await ReloadInterstitialAfter(kAfterLeavingReloadMs);
}

// --- exit-mission dialog (the scene's buttons show and hide the dialog itself) ---

void ZVK_UiManager::OpenExitMission() {
    ClickSound();
    HideGamePlay();
    engine::Time::SetTimeScale(0.0f);
}

void ZVK_UiManager::CloseExitMission() {
    ClickSound();
    ShowGamePlay();
    engine::Time::SetTimeScale(1.0f);
}

void ZVK_UiManager::ExitMission() {
    RunAsync(ExitMissionRoutine());
}

engine::Routine ZVK_UiManager::ExitMissionRoutine() {
    ClickSound();
    // The break begins with the time scale still at zero from OpenExitMission, so it must not
    // depend on game time passing.
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    StopMissionTimer();
    engine::Time::SetTimeScale(1.0f);
    // Has to come before GiveTheWorldBack, which reads missionon through ShowGamePlay. The stored
    // mission number is not raised, so the mission just left is the next one again.
    EndRunningMission();
    // Without this the town would stay as the mission left it, with no cars, no traffic and
    // no start zone to take the next mission from.
    GiveTheWorldBack();
    HideCheckpointbarOfAMission();
    co_await ReloadInterstitialAfter(kBackToTheWorldReloadMs);
}

// --- adverts ---

engine::Routine ZVK_UiManager::ReloadInterstitialAfter(int milliseconds) {
    co_await engine::Delay{milliseconds};
    AdvertConventions::ReloadInterstitial();
}
