#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as interleaved float PCM in [-1, 1]. Clips are shared and never
// change once made, so a mixer may read them from its own thread while the game plays them.
class AudioClip {
  public:
    // Envelopes for the game's generated sounds (there are no recorded assets).
    enum class Wave { Sine, Square, Noise, Click, Chirp };

    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // A mono clip of `seconds` at `frequency` Hz; Noise ignores the frequency, Click is a short
    // decaying burst, Chirp sweeps from `frequency` up to twice it. Same inputs, same samples.
    static std::shared_ptr<const AudioClip> Synthesize(std::string name, Wave wave, float seconds,
                                                       float frequency,
                                                       int sampleRate = kDefaultSampleRate);
    // 16-bit PCM or 32-bit float WAV, mono or stereo. Null, with `error` naming the file and
    // the fault, for anything else; malformed files never read out of bounds.
    static std::shared_ptr<const AudioClip> LoadWav(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    // Sample frames: one sample per channel.
    size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    float length() const;
    // The sample of `channel` at `frame`; silence outside the clip.
    float Sample(size_t frame, int channel) const;

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
