/*
 * Holds the lists of sources and listeners, advances the sources once a frame and gathers what
 * they are playing into voices. The lists store plain pointers, so an object must be removed
 * before it is destroyed.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

void Audio::BeginFrame() {
    // Unscaled time keeps sounds moving when the game's time scale is 0.
    float seconds =
        static_cast<float>(static_cast<double>(world().time().unscaledDeltaMicros) * 1e-6);
    // Advance must not add or remove sources, as that would invalidate this loop.
    for (AudioSource* source : sources_) source->Advance(seconds, listenerPaused_);
}

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = Mathf::Clamp01(volume);
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = Mathf::Clamp01(volume);
}

void Audio::SetEffectsVolume(float volume) {
    effectsVolume_ = Mathf::Clamp01(volume);
}

void Audio::AddSource(AudioSource& source) {
    // A source listed twice would be advanced twice a frame and give its voices twice.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void Audio::RemoveSource(AudioSource& source) {
    std::erase(sources_, &source);
}

void Audio::AddListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void Audio::RemoveListener(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

AudioListener* Audio::activeListener() const {
    // Erasing keeps the order, so when the front listener goes the next oldest takes over.
    return listeners_.empty() ? nullptr : listeners_.front();
}

void Audio::RecordPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    // Dropping the oldest entry before the push keeps the log within its limit.
    if (playLog_.size() >= kPlayLogLimit) playLog_.pop_front();
    playLog_.push_back(AudioPlayRecord{world().time().frameCount, source.id(),
                                       source.gameObject().Path(), clip.name(), oneShot});
}

std::vector<AudioVoice> Audio::ActiveVoices() const {
    std::vector<AudioVoice> voices;
    for (const AudioSource* source : sources_) {
        // The source's kind picks one group level, which multiplies the listener volume: 0.5 and
        // 0.5 pass on 0.25.
        const float group = source->music ? musicVolume_ : effectsVolume_;
        source->CollectVoices(voices, listenerVolume_ * group, listenerPaused_);
    }
    return voices;
}

}  // namespace engine
