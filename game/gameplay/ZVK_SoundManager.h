#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

// The game's one sound player. It lives on an object tagged "SoundManager" that survives scene
// loads: the audio source on that object plays music, the one on its child `resource` (its
// first child) plays effects. The first manager created stays current for the life of the
// app; a later one destroys its own object. It keeps no volume settings: the settings screens
// switch the two sources on and off themselves.
class ZVK_SoundManager : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static inline ZVK_SoundManager* Instance = nullptr;

    engine::GameObject* resource = nullptr;
    Clip BgSound;
    Clip menuSound;
    Clip click;
    Clip LevelComplete;
    Clip levelFail;
    Clip timer;
    // Development switch: empties the whole preference store when the manager is created.
    bool isDeletePrefs = false;

    void Awake() override;
    void OnDestroy() override;

    // Music source: `clip` from the start.
    void PlayAudio(Clip clip);
    void PlayBgSound();
    void PusaeBgSound();
    // Effects source: `clip` from the start; a new effect cuts the one playing.
    void PlayOneShotSounds(Clip clip);
    void PlayOneShotSoundsFail(Clip clip);
    void PlayTimmerSound();
    void OffPlayTimmerSound();

    // The interface click, the most common call of all.
    void PlayClick() { PlayOneShotSounds(click); }

    engine::AudioSource* musicSource() const;
    engine::AudioSource* effectsSource() const;

    // The tagged object's sources as the settings screens reach them: its own (music) and
    // its first child's (effects). Null when there is no such object or source.
    static engine::GameObject* FindTaggedObject();
    static engine::AudioSource* FindMusicSource();
    static engine::AudioSource* FindEffectsSource();
    // A click through the current manager; nothing when there is none.
    static void Click();
};
