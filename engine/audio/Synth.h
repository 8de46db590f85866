#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Builds a mono clip in code, sound by sound, into a buffer of fixed length. A looping
// buffer wraps whatever runs past its end round to its start, so the loop meets itself
// without a seam; a one-off buffer drops it. Tones read a one-cycle wavetable (cheap enough
// to make a few seconds of music at scene load); everything is deterministic.
class Synth {
  public:
    // One cycle of a tone made of harmonics: amplitudes[k] is harmonic k + 1.
    using Table = std::vector<float>;
    static constexpr size_t kTableSize = 1024;

    // How a sound's level moves: up over `attack`, then down by e every `decay` seconds
    // (0 holds), and out over the last `release` seconds.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.0f;
        float release = 0.01f;
        float At(float t, float seconds) const;
    };

    Synth(int sampleRate, float seconds, bool loops);

    static Table Harmonics(const std::vector<float>& amplitudes);

    // A tone from `table` starting at `start` seconds, gliding from `frequency` to
    // `frequency * glide` over its length.
    void Tone(const Table& table, float start, float seconds, float frequency, float gain,
              Envelope envelope, float glide = 1.0f);
    // Noise from `seed`, low-passed at `lowHz` and high-passed at `highHz` (0 leaves it).
    void Noise(float start, float seconds, float gain, Envelope envelope, uint32_t seed,
               float lowHz, float highHz = 0.0f);
    // A drum's thump: a sine falling from `fromHz` to `toHz`.
    void Thump(float start, float seconds, float fromHz, float toHz, float gain, Envelope envelope);
    // Both filters run round the loop of a looping buffer, so they leave no seam either.
    void LowPass(float cutoffHz);
    void HighPass(float cutoffHz);
    // Scales the whole buffer so that its loudest sample is `peak`.
    void Normalize(float peak);

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::shared_ptr<const AudioClip> Make(std::string name) const;

  private:
    void Add(int64_t index, float value);
    void Filter(float cutoffHz, bool high);
    int64_t IndexOf(float seconds) const;

    int sampleRate_;
    bool loops_;
    std::vector<float> samples_;
};

}  // namespace engine
