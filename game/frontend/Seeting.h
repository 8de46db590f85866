#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

// A self-contained settings panel: quality, steering, sound, music and music volume. Unlike
// the main menu it also tells the vehicle controller how to steer, and its volume slider sets
// the music source's own volume.
class Seeting : public engine::Component {
  public:
    engine::Slider* volume_value = nullptr;
    engine::Text* PercentageText = nullptr;
    bool isStart = false;  // scene data: true keeps quality changes silent
    engine::GameObject* Low = nullptr;
    engine::GameObject* High = nullptr;
    engine::GameObject* Med = nullptr;
    engine::Button* musicbuttonON = nullptr;
    engine::Button* musicebuttonOff = nullptr;
    engine::Button* SounButtonON = nullptr;
    engine::Button* SoundButtonOFF = nullptr;
    engine::GameObject* Arrow = nullptr;
    engine::GameObject* Tild = nullptr;
    engine::GameObject* Setring = nullptr;

    // Wires the volume slider to SettingVolume.
    void Awake() override;
    void OnEnable() override;

    // 0 arrow buttons, 1 steering wheel, 2 tilt; anything else hides the marks only.
    void ChangeController(int index);
    void SetGraphicQuality(int value);
    void MuteEvent();
    void UnMuteEvent();
    void OFFmusic();
    void ONmusic();
    void ClickSound();
    void SettingVolume(float volumeSlider);

  private:
    void ShowMusicButtons();
    void ShowSoundButtons();
};
