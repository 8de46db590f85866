#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// The main menu: coin display, play and the mode choice, the settings panel (quality,
// controls, sound, music, volume), the quit and privacy dialogs, store links, the daily-reward
// hook and the small reward notice. It applies the stored settings every time it starts.
class ZVK_MainMenu : public engine::Component {
  public:
    static inline ZVK_MainMenu* instance = nullptr;

    engine::GameObject* ExitDialog = nullptr;
    engine::GameObject* settingPannel = nullptr;
    engine::GameObject* Modes = nullptr;
    engine::GameObject* adclose = nullptr;   // unused, kept for the scene
    engine::Image* bar = nullptr;            // unused, kept for the scene
    engine::GameObject* rewarded = nullptr;  // its first child carries the notice text
    engine::Slider* volume_value = nullptr;  // 0..100
    engine::Text* PercentageText = nullptr;
    engine::Text* CoinText = nullptr;
    engine::Text* CoinOnSpin = nullptr;
    engine::GameObject* lMark = nullptr;
    engine::GameObject* MMark = nullptr;
    engine::GameObject* HMark = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* steering = nullptr;
    engine::GameObject* tild = nullptr;
    engine::GameObject* ModeSelection = nullptr;
    // Set while the stored settings are applied at start, so that applying them is silent.
    bool isStart = false;
    engine::Button* musicbuttonON = nullptr;
    engine::Button* musicebuttonOff = nullptr;
    engine::Button* SounButtonON = nullptr;
    engine::Button* SoundButtonOFF = nullptr;
    engine::GameObject* DailyReward = nullptr;
    int currentNumberQuality = 0;  // 0 high, 1 medium, 2 low
    int currentNumber = 0;         // 0 arrow buttons, 1 steering wheel, 2 tilt

    // Wires the volume slider to SettingVolume.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Startevery();

    // --- play and modes ---
    void PlayButtonClick();
    void PlayOneShot();
    void ClickSound();
    void ButtonSound();
    void ShowModeSelection();
    void FreeMode(int number);
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);

    // --- settings ---
    void QualityClick(int number);
    void SetGraphicQuality(int value);
    void ControlClick(int number);
    void SetControlls(int value);
    void MuteEvent();
    void UnMuteEvent();
    void OFFmusic();
    void ONmusic();
    void SettingVolume(float volumeSlider);
    void ShowSettingsPanel();
    void BackfromSettingPannel();

    // --- dialogs and links ---
    void QuitBtnEvent();
    void Yes();
    void No();
    void MoreGamesEvent();
    void RateUsButtonEvent();
    void AcceptPolicy();
    void ShowPrivacyDialog();
    void ShowAdd();
    void Event_Privacy();
    void Event_VisitWebsite();
    void CloseAds(engine::GameObject* objectHide);

    // --- rewards ---
    void RewardedToUser();
    void offitagain();
    void Claim(int Day);

    // The volume label's text: the value in the shortest float form, then "%" (55 -> "55%").
    static std::string VolumeLabel(float value);
    // The coins a claimed daily-reward day pays; 0 for a day without a prize.
    static int ClaimCoins(int day);

  private:
    void StartAdverts();
    void ShowMusicButtons();
    void ShowSoundButtons();
    void RefreshCoins();
    void OpenVehicleSelection();
    void UnsubscribeClaim();

    int claimListener_ = 0;
};
