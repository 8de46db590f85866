/*
 * Plays the game's sounds through two audio sources, one for music and one for effects. The first
 * manager to wake becomes Instance and outlives scene loads, while a later copy destroys its own
 * object. Each play method looks its source up at the time of the call and leaves it out when it
 * is missing, so no cached pointer can go stale. The static finders reach the same sources by tag,
 * for callers that switch them on and off.
 */
#include "game/gameplay/ZVK_SoundManager.h"

#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"

using engine::AudioSource;
using engine::GameObject;

HT_REFLECT(ZVK_SoundManager, engine::Component) {
    using M = ZVK_SoundManager;
    type.Field("resource", &M::resource);
    type.Field("BgSound", &M::BgSound);
    type.Field("menuSound", &M::menuSound);
    type.Field("click", &M::click);
    type.Field("LevelComplete", &M::LevelComplete);
    type.Field("levelFail", &M::levelFail);
    type.Field("timer", &M::timer);
    type.Field("isDeletePrefs", &M::isDeletePrefs);
    type.Method("PlayBgSound", &M::PlayBgSound);
    type.Method("PusaeBgSound", &M::PusaeBgSound);
    type.Method("PlayTimmerSound", &M::PlayTimmerSound);
    type.Method("OffPlayTimmerSound", &M::OffPlayTimmerSound);
    type.Method("PlayClick", &M::PlayClick);
}

namespace {

constexpr const char* kTag = "SoundManager";
constexpr float kTimerVolume = 0.5f;

// A destroyed manager can leave a pointer that is not null but no longer usable, so both the
// component and its object are asked.
bool IsLive(const ZVK_SoundManager* manager) {
    return manager && !manager->destroyed() && !manager->gameObject().destroyed();
}

AudioSource* FirstChildSource(const GameObject& object) {
    if (object.children().empty()) return nullptr;
    return object.children().front()->GetComponent<AudioSource>();
}

}  // namespace

// --- lifetime ---

void ZVK_SoundManager::Awake() {
    if (Instance != this && IsLive(Instance)) {
        // The first manager keeps playing across scenes; a scene's own copy goes.
        world().Destroy(gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
    // Reached by the surviving manager only, so a scene's duplicate does not empty the preferences
    // a second time.
    if (isDeletePrefs) engine::Prefs::DeleteAll();
}

void ZVK_SoundManager::OnDestroy() {
    // A duplicate being destroyed is not Instance and must leave the surviving manager's pointer
    // alone.
    if (Instance == this) Instance = nullptr;
}

// --- sources ---

AudioSource* ZVK_SoundManager::musicSource() const {
    return GetComponent<AudioSource>();
}

AudioSource* ZVK_SoundManager::effectsSource() const {
    // A `resource` without an audio source gives null; the first child is tried only when
    // `resource` is not set.
    if (resource) return resource->GetComponent<AudioSource>();
    return FirstChildSource(gameObject());
}

GameObject* ZVK_SoundManager::FindTaggedObject() {
    // The current manager first: a duplicate waiting to be destroyed carries the tag too.
    if (IsLive(Instance) && Instance->gameObject().CompareTag(kTag)) return &Instance->gameObject();
    engine::World* world = engine::World::Current();
    return world ? world->FindWithTag(kTag) : nullptr;
}

AudioSource* ZVK_SoundManager::FindMusicSource() {
    GameObject* object = FindTaggedObject();
    return object ? object->GetComponent<AudioSource>() : nullptr;
}

AudioSource* ZVK_SoundManager::FindEffectsSource() {
    GameObject* object = FindTaggedObject();
    return object ? FirstChildSource(*object) : nullptr;
}

void ZVK_SoundManager::Click() {
    if (IsLive(Instance)) Instance->PlayClick();
}

// --- music ---

void ZVK_SoundManager::PlayAudio(Clip clip) {
    if (AudioSource* music = musicSource()) {
        music->clip = std::move(clip);
        music->Play();
    }
}

void ZVK_SoundManager::PlayBgSound() {
    if (AudioSource* music = musicSource()) {
        music->Play();
        music->mute = false;
    }
}

void ZVK_SoundManager::PusaeBgSound() {
    if (AudioSource* music = musicSource()) {
        music->Pause();
        music->mute = true;
    }
}

// --- effects ---

void ZVK_SoundManager::PlayOneShotSounds(Clip clip) {
    if (AudioSource* effects = effectsSource()) {
        effects->clip = std::move(clip);
        effects->Play();
    }
}

void ZVK_SoundManager::PlayOneShotSoundsFail(Clip clip) {
    PlayOneShotSounds(std::move(clip));
    if (AudioSource* music = musicSource()) music->Stop();
}

// Loops the timer clip at half volume. The music stops even when there is no effects source to
// play the clip.
void ZVK_SoundManager::PlayTimmerSound() {
    if (AudioSource* effects = effectsSource()) {
        effects->clip = timer;
        effects->Play();
        effects->SetVolume(kTimerVolume);
        effects->loop = true;
    }
    if (AudioSource* music = musicSource()) music->Stop();
}

// Silences both sources by disabling them. This class does not enable them again; ZVK_UiManager
// does so in UnMuteEvent and OFFmusic.
void ZVK_SoundManager::OffPlayTimmerSound() {
    AudioSource* effects = effectsSource();
    AudioSource* music = musicSource();
    if (effects) effects->SetEnabled(false);
    if (music) music->SetEnabled(false);
    if (effects) {
        effects->SetVolume(0.0f);
        effects->Stop();
    }
}
