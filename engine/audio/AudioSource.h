#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
struct AudioVoice;

// Plays clips on its object. Play() (re)starts the main clip from the beginning, so playing a
// new clip cuts the one before; PlayOneShot layers a fire-and-forget copy on top of whatever
// plays; Stop ends the main clip and every one-shot. A disabled source, or one on an inactive
// object, is silent: playing it does nothing, and disabling it stops it.
//
// Time runs in real time (the frame's unscaled delta) times the pitch, so sounds go on while
// the game is paused by a time scale of 0; the listener's global pause holds them instead.
class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // read clamped to [0, 1]
    float pitch = 1.0f;   // playback speed; 0 or less holds the sound
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // Music follows the music volume, everything else the effects volume (see Audio).
    bool music = false;
    // Seconds over which a sound device fades the clip out when it stops or a new clip
    // replaces it (which fades in as long); a sound device never cuts a clip dead.
    float crossfadeSeconds = 0.0f;

    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    void SetVolume(float value);
    float clampedVolume() const;
    // The main clip is playing (paused counts as not playing), or a one-shot still sounds.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip; 0 when stopped.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    // Called by the audio service once a frame.
    void Advance(float realSeconds, bool listenerPaused);
    void CollectVoices(std::vector<AudioVoice>& out, float listenerVolume,
                       bool listenerPaused) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;
    };
    // Moves `time` on by `seconds`; false once a clip that does not loop has ended.
    static bool AdvanceTime(double& time, double seconds, const AudioClip& played, bool loops);
    AudioVoice MakeVoice(const std::shared_ptr<const AudioClip>& played, double at,
                         float scale) const;
    void RecordPlay(const AudioClip& played, bool oneShot);

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
