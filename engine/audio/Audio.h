#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/audio/AudioPlayRecord.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/WorldService.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

// The world's sound: the enabled sources and listeners, the global listener volume and pause,
// and the playing time of every source, moved on at the start of each frame (BeginFrame, so
// that a sound started during frame N has played one frame's worth when frame N+1 runs its
// updates). A sound device mixes ActiveVoices(); headless, nothing is heard and tests read
// the same state.
class Audio final : public WorldService {
  public:
    static constexpr size_t kPlayLogLimit = 1024;  // oldest entries go first

    explicit Audio(World& world) : WorldService(world) {}

    void BeginFrame() override;

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    // The players' own levels for the two kinds of sound, 0..1 (both 1 at first).
    float musicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void SetEffectsVolume(float volume);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused) { listenerPaused_ = paused; }

    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // The listener the mix is heard from: the first enabled one; null when there is none.
    AudioListener* activeListener() const;

    void RecordPlay(const AudioSource& source, const AudioClip& clip, bool oneShot);
    const std::deque<AudioPlayRecord>& PlayLog() const { return playLog_; }
    void ClearPlayLog() { playLog_.clear(); }
    std::vector<AudioVoice> ActiveVoices() const;

  private:
    float listenerVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool listenerPaused_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::deque<AudioPlayRecord> playLog_;
};

}  // namespace engine
