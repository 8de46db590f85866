/*
 * Applies the stored settings whenever the panel is enabled and writes changes back through
 * PrefsManager as they are made. OnEnable sends the stored steering and quality through the same
 * methods the buttons use, so marks, engine state and prefs are handled in one place. Music has a
 * single stored number that serves as both switch and volume: 0 is off, anything else is on. The
 * slider reaches SettingVolume through the listener added in Awake, while the other controls are
 * registered by name for scene data.
 */
#include "game/frontend/Seeting.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/device/QualitySettings.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/ZVK_MainMenu.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "packages/vehicle/VehicleControllerSettings.h"

// Each member is registered under a string, so renaming it in C++ alone does not change the name
// it is looked up by.
HT_REFLECT(Seeting, engine::Component) {
    using M = Seeting;
    type.Field("volume_value", &M::volume_value);
    type.Field("PercentageText", &M::PercentageText);
    type.Field("isStart", &M::isStart);
    type.Field("Low", &M::Low);
    type.Field("High", &M::High);
    type.Field("Med", &M::Med);
    type.Field("musicbuttonON", &M::musicbuttonON);
    type.Field("musicebuttonOff", &M::musicebuttonOff);
    type.Field("SounButtonON", &M::SounButtonON);
    type.Field("SoundButtonOFF", &M::SoundButtonOFF);
    type.Field("Arrow", &M::Arrow);
    type.Field("Tild", &M::Tild);
    type.Field("Setring", &M::Setring);
    type.Method("ChangeController", &M::ChangeController);
    type.Method("SetGraphicQuality", &M::SetGraphicQuality);
    type.Method("MuteEvent", &M::MuteEvent);
    type.Method("UnMuteEvent", &M::UnMuteEvent);
    type.Method("OFFmusic", &M::OFFmusic);
    type.Method("ONmusic", &M::ONmusic);
    type.Method("ClickSound", &M::ClickSound);
    type.Method("SettingVolume", &M::SettingVolume);
}

namespace {

// Slots may be left empty in the scene, so null is simply skipped.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Takes the buttons: it switches the object that owns the component, so the whole button
// disappears instead of staying visible but disabled.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

// The two flags are static and are set together, so no earlier choice lingers. ChangeController
// passes tilt, wheel or neither, and neither stands for the arrow buttons.
void SetSteering(bool accelerometer, bool steeringWheel) {
    VehicleControllerSettings::useAccelerometerForSteering = accelerometer;
    VehicleControllerSettings::useSteeringWheelForSteering = steeringWheel;
}

}  // namespace

void Seeting::Awake() {
    // Scene calls cannot pass a slider's changing value, so the listener is added here.
    if (volume_value) volume_value->AddValueListener([this](float value) { SettingVolume(value); });
}

void Seeting::OnEnable() {
    ChangeController(PrefsManager::GetControlls());
    SetGraphicQuality(PrefsManager::GetGameQuality());

    ShowMusicButtons();
    ShowSoundButtons();

    // The stored value is the slider's 0..100; the listener takes it as it is (and so, being
    // limited to 0..1, plays at full volume for anything from 1 up).
    const float storedMusic = PrefsManager::GetMusic();
    engine::AudioListener::SetVolume(storedMusic);
    if (volume_value) volume_value->SetValue(storedMusic);
}

void Seeting::ShowMusicButtons() {
    // Any nonzero number counts as on, because the slider stores its volume here too: 1 and 80
    // both show the ON button, and a slider dragged to 0 shows the OFF button at the next refresh.
    const bool on = PrefsManager::GetMusic() != 0.0f;
    SetShown(musicbuttonON, on);
    SetShown(musicebuttonOff, !on);
}

void Seeting::ShowSoundButtons() {
    const bool on = PrefsManager::GetSound() != 0.0f;
    SetShown(SounButtonON, on);
    SetShown(SoundButtonOFF, !on);
}

void Seeting::ChangeController(int index) {
    // All three marks are cleared first, so each case only has to show its own.
    SetShown(Arrow, false);
    SetShown(Tild, false);
    SetShown(Setring, false);
    switch (index) {
        case 2:
            SetSteering(true, false);
            SetShown(Tild, true);
            break;
        case 1:
            SetSteering(false, true);
            SetShown(Setring, true);
            break;
        case 0:
            SetSteering(false, false);
            SetShown(Arrow, true);
            break;
        default:
            // Leaves before the save, so an unknown index does not replace the stored choice or
            // touch the steering flags.
            return;
    }
    PrefsManager::SetControlls(index);
}

void Seeting::SetGraphicQuality(int value) {
    PrefsManager::SetGameQuality(value);
    // The numbers run from best to lowest: 0 marks High, 1 Med and 2 Low. Exactly one mark is
    // shown for a value in this range, and the same number is the engine's quality level.
    if (value >= 0 && value <= 2) {
        SetShown(High, value == 0);
        SetShown(Med, value == 1);
        SetShown(Low, value == 2);
        engine::QualitySettings::SetQualityLevel(value);
    }
    // OnEnable comes through here as well, so with isStart false the click also sounds when the
    // panel opens.
    if (!isStart) ZVK_SoundManager::Click();
}

// The toggles swap their own pair of buttons, so the one shown always says what is on.
void Seeting::MuteEvent() {
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(false);
    PrefsManager::SetSound(0);
    ShowSoundButtons();
}

void Seeting::UnMuteEvent() {
    // Enabled before the click is requested, so the click comes when effects are already on again.
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(true);
    ZVK_SoundManager::Click();
    PrefsManager::SetSound(1);
    ShowSoundButtons();
}

// Turns the music on, whatever the name suggests: it enables the source and stores 1, which
// ShowMusicButtons then reads as on.
void Seeting::OFFmusic() {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(true);
    PrefsManager::SetMusic(1);
    ShowMusicButtons();
}

// The counterpart of OFFmusic: it disables the source and stores 0, so the OFF button is shown.
void Seeting::ONmusic() {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(false);
    PrefsManager::SetMusic(0);
    ShowMusicButtons();
}

void Seeting::ClickSound() {
    ZVK_SoundManager::Click();
}

// Expects the slider's 0..100. The label and the pref keep that scale, while the music source gets
// a fraction: 80 becomes 0.8.
void Seeting::SettingVolume(float volumeSlider) {
    if (PercentageText) PercentageText->text = ZVK_MainMenu::VolumeLabel(volumeSlider);
    // Saves the slider's own value, not the argument, so a panel without a slider stores nothing.
    if (volume_value) PrefsManager::SetMusic(volume_value->value());
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetVolume(volumeSlider / 100.0f);
}
