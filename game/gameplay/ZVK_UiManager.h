#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// The gameplay scene's screens: the HUD (shown and hidden only through ShowGamePlay and
// HideGamePlay), pause, the objective panel, the in-game settings, the fuel prompt, the rate-us
// prompt, the car panel and the mission offer. Every panel reference comes from the scene.
class ZVK_UiManager : public engine::Component {
  public:
    static inline ZVK_UiManager* instance = nullptr;

    // --- panels ---
    engine::GameObject* ObjectivePannel = nullptr;
    engine::Text* ObjectiveText = nullptr;
    engine::GameObject* Pause = nullptr;
    engine::GameObject* Fail = nullptr;
    engine::GameObject* Complete = nullptr;
    engine::GameObject* controls = nullptr;  // driving controls; carries a CanvasGroup
    engine::GameObject* TpsControle = nullptr;
    engine::GameObject* Loading = nullptr;  // has the scene loader among its children
    engine::GameObject* LoadingMission = nullptr;
    engine::GameObject* OutOfFuel = nullptr;
    engine::GameObject* error = nullptr;  // not-enough-coins notice of the fuel prompt
    engine::GameObject* CutScene = nullptr;
    engine::GameObject* Checkpointbar = nullptr;
    engine::GameObject* Map = nullptr;
    engine::GameObject* CallPanel = nullptr;
    engine::GameObject* MissIonPanel = nullptr;
    engine::GameObject* rateusPanel = nullptr;
    engine::GameObject* CarPanel = nullptr;
    engine::GameObject* AdBrakepanel = nullptr;
    engine::GameObject* Fadeimage = nullptr;
    engine::GameObject* DeadPanel = nullptr;
    engine::GameObject* wasted = nullptr;
    engine::GameObject* blankimage = nullptr;
    engine::GameObject* EffectForcoin = nullptr;

    // --- widgets ---
    engine::Image* fuelBar = nullptr;
    engine::Slider* volume_value = nullptr;  // 0..100
    engine::Text* PercentageText = nullptr;
    engine::GameObject* Low = nullptr;
    engine::GameObject* Med = nullptr;
    engine::GameObject* High = nullptr;
    // Selection marks of the driving-control choice: arrow buttons, steering wheel, tilt.
    engine::GameObject* arrow = nullptr;
    engine::GameObject* steering = nullptr;
    engine::GameObject* tild = nullptr;
    engine::Button* musicbuttonON = nullptr;
    engine::Button* musicebuttonOff = nullptr;
    engine::Button* SounButtonON = nullptr;
    engine::Button* SoundButtonOFF = nullptr;
    engine::Text* displayText = nullptr;  // checkpoint messages

    // --- photo capture and ramp advert widgets used by the world's components ---
    engine::GameObject* uiPanel = nullptr;
    engine::Image* capturedImage = nullptr;
    engine::Button* resumeButton = nullptr;
    engine::Text* rewradMoneyText = nullptr;
    std::vector<engine::Text*> SpeedCaputer;
    engine::GameObject* AdButtonForranmp = nullptr;
    engine::Text* RanmpValuetext = nullptr;

    // When set, choosing a quality plays no click. Nothing in the game sets it.
    bool isStart = false;
    int TotalLevels = 0;  // challenge levels

    // --- hooks for the parts of the scene that come later; each is skipped while empty ---

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // --- HUD ---
    void HideGamePlay();
    void ShowGamePlay();

    // --- pause ---
    void ShowPause();  // pause button
    engine::Routine ShowPauseRoutine();
    engine::Routine ShowPauseNow();
    void Resume();
    void SetTimeScale(float timescale);

    // --- objective ---
    void ShowObjective(std::string statment);
    void HideObjectivePannel();

    // --- settings ---
    void SetGraphicQuality(int value);
    // Driving controls: 0 arrow buttons, 1 steering wheel, 2 tilt; the car's controls follow
    // the stored choice.
    void SetControlls(int value);
    void ClickSound();
    void MuteEvent();
    void UnMuteEvent();
    void ONmusic();
    void OFFmusic();
    void SettingVolume(float volumeSlider);

    // --- fuel ---
    void FillFuelbar(float fillAmount);
    void FillFuelTank();
    void FullTankWithVideo();
    void OffError();

    // --- rate-us, fade ---
    void OnrateUs();
    void fadeof();

    // --- car panel ---
    void OnCarpanel();
    void OFFCarpanel();
    engine::Routine OnCarpanelRoutine();
    engine::Routine OFFCarpanelRoutine();

    // --- mission offer ---
    void AcceptCall();
    void Rejectcall();

    // --- end screens: complete, fail, and where the player goes from them ---
    void ShowComplete();
    engine::Routine ShowCompleteRoutine();
    void LevelCompleteNow();
    void ShowFail();
    engine::Routine ShowLevelFailNow();
    void Continue();
    engine::Routine ContinueRoutine();
    void RestartMission();
    engine::Routine RestartMissionRoutine();
    void Restart();
    void Next();
    void Home();
    // Delayed call by name after leaving for another scene: it never runs once this manager's
    // scene has been replaced.
    void showInterAd();
    engine::Routine showInterAdRoutine();
    void OpenExitMission();
    void CloseExitMission();
    void ExitMission();
    engine::Routine ExitMissionRoutine();

    // Seconds of game time before the advert after leaving.
    static constexpr float kLeaveAdvertSeconds = 3.0f;
    static constexpr float kNextAdvertSeconds = 5.0f;

    // --- interstitial reload after `milliseconds` of real time ---
    engine::Routine ReloadInterstitialAfter(int milliseconds);

    // The fuel price and the coins a purchase needs more than.
    static constexpr int kFuelPrice = 1000;

  private:
    void StartAdverts();
    void ShowMusicButtons();
    void ShowSoundButtons();
    void ShowMissionProgress();
    void SetVehicleListenerEnabled(bool enabled);
    void WithdrawCarOffer();
    void EndRunningMission();
    void GiveTheWorldBack();
    void HideCheckpointbarOfAMission();
    void LoadSceneBehindLoading(const std::string& scene);
    void RaiseUnlockedLevel();
};
