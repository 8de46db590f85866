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
class AudioMixer {
  public:
    static constexpr double kResyncSeconds = 0.15;

    explicit AudioMixer(int sampleRate = 44100, int channels = 2);

    void SetVoices(const std::vector<AudioVoice>& voices, Vector3 listenerPosition);
    // Fills `frames` frames of `channels()` samples each, clamped to [-1, 1].
    void Mix(float* out, int frames);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t voiceCount() const;

    // The gain of a voice heard at `listener`: its volume, faded by distance in proportion to
    // its spatial blend.
    static float GainOf(const AudioVoice& voice, Vector3 listener);

  private:
    struct Playing {
        const AudioSource* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot = false;
        double time = 0.0;
        float gain = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool finished = false;
    };
    void MixVoice(Playing& voice, float* out, int frames);

    const int sampleRate_;
    const int channels_;
    mutable std::mutex mutex_;
    std::vector<Playing> playing_;
};

}  // namespace engine
