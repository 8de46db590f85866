#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

// Mixes the game's voices into interleaved float frames for a sound device. The game hands
// over what is playing once a frame (SetVoices, main thread); the device pulls samples at its
// own pace (Mix, audio thread). Each voice keeps its own play position between hand-overs so
// that the sound stays continuous, and jumps to the game's position only when they drift
// apart by more than kResyncSeconds (a seek, a restart). Placed voices fade with distance
// from the listener (inverse distance beyond minDistance, silent beyond maxDistance).
//
// Nothing the game does may click: a voice that goes away (stopped, disabled, its clip
// swapped, a seek) fades out over its source's crossfade time or kDeclickSeconds, whichever is
// longer, while the clip that replaces it on the same source fades in over the same time; a
// voice that joins part-way through its clip fades in; pausing fades out and holds; volume and
// pitch glide to each hand-over's values instead of stepping; a looping clip reads across its
// loop point.
class AudioMixer {
  public:
    static constexpr double kResyncSeconds = 0.15;
    static constexpr float kDeclickSeconds = 0.01f;
    static constexpr float kGlideSeconds = 0.03f;  // volume and pitch all but reach a new value
    // A voice handed over this far into its clip has been playing unheard: it fades in.
    static constexpr double kJoinedLateSeconds = 0.02;

    explicit AudioMixer(int sampleRate = 44100, int channels = 2);

    void SetVoices(const std::vector<AudioVoice>& voices, Vector3 listenerPosition);
    // Fills `frames` frames of `channels()` samples each, clamped to [-1, 1].
    void Mix(float* out, int frames);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Voices being mixed, those fading out included.
    size_t voiceCount() const;

    // The gain of a voice heard at `listener`: its volume, faded by distance in proportion to
    // its spatial blend.
    static float GainOf(const AudioVoice& voice, Vector3 listener);
    // The gain `t` of the way through a fade from silent to full: an equal-power curve, so
    // two voices crossing over keep the loudness of one.
    static float FadeCurve(float t);

  private:
    struct Playing {
        const AudioSource* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot = false;
        double time = 0.0;
        float gain = 0.0f;  // now, gliding to targetGain
        float targetGain = 0.0f;
        float pitch = 1.0f;  // now, gliding to targetPitch
        float targetPitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool finished = false;
        bool retiring = false;     // the game has let go: fading out for good
        float fade = 1.0f;         // 0..1 along the fade curve
        float fadeStep = 0.0f;     // fade per output frame, either way
        float fadeSeconds = 0.0f;  // the source's crossfade time
    };
    Playing Start(const AudioVoice& voice, Vector3 listener) const;
    float FadeStepFor(float seconds) const;
    void MixVoice(Playing& voice, float* out, int frames) const;
    static bool Spent(const Playing& voice);
    static double Apart(const Playing& playing, const AudioVoice& voice);

    const int sampleRate_;
    const int channels_;
    const float glide_;  // share of the gap to a target closed per output frame
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
};

}  // namespace engine
