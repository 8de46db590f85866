/*
 * Makes sound clips in three ways: from given samples, by synthesis, or from a WAV file.
 * Synthesize multiplies an oscillator by an envelope for each sample and yields one channel, while
 * LoadWav reads the whole file and leaves the decoding to WavReader. Samples are stored
 * interleaved, one value per channel in each frame.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/audio/WavReader.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kEdgeSeconds = 0.005f;  // fade in and out so that generated sounds do not pop
// Exponential rate: after 1/60 of a second a click is down to about 0.37 of its start.
constexpr float kClickDecayPerSecond = 60.0f;

float Oscillator(AudioClip::Wave wave, float phase, uint32_t& noiseState) {
    switch (wave) {
        case AudioClip::Wave::Sine:
        case AudioClip::Wave::Chirp:
            return std::sin(2.0f * Mathf::PI * phase);
        case AudioClip::Wave::Square:
            // The first half of each cycle is high and the second half low.
            return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
        case AudioClip::Wave::Noise:
        case AudioClip::Wave::Click:
            // A fixed-seed generator: generated sounds are the same on every run.
            noiseState = noiseState * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, so
            // the result lies in -1 up to but not including 1.
            return static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

float Envelope(AudioClip::Wave wave, float t, float seconds) {
    if (wave == AudioClip::Wave::Click) return std::exp(-kClickDecayPerSecond * t);
    // Sounds shorter than two edges split their length between both fades. In a 0.1 s sound, t =
    // 0.002 gives 0.002 / 0.005 = 0.4.
    float edge = std::min(kEdgeSeconds, seconds / 2.0f);
    if (edge <= 0.0f) return 1.0f;
    return Mathf::Clamp01(std::min(t, seconds - t) / edge);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      samples_(std::move(samples)) {}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frames()) / sampleRate_);
}

float AudioClip::Sample(size_t frame, int channel) const {
    if (channel < 0 || channel >= channels_ || frame >= frames()) return 0.0f;
    // In a stereo clip, frame 3 of channel 1 is at 3 * 2 + 1 = 7.
    return samples_[frame * channels_ + channel];
}

std::shared_ptr<const AudioClip> AudioClip::Synthesize(std::string name, Wave wave, float seconds,
                                                       float frequency, int sampleRate) {
    sampleRate = std::max(sampleRate, 1);
    seconds = std::max(seconds, 0.0f);
    auto count = static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
    std::vector<float> samples(count);
    uint32_t noiseState = 0x2545F491u;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(static_cast<double>(i) / sampleRate);
        float f = frequency;
        // Rises steadily towards twice the start: 440 is 660 halfway through.
        if (wave == Wave::Chirp && seconds > 0.0f) f = frequency * (1.0f + t / seconds);
        samples[i] =
            Oscillator(wave, static_cast<float>(phase), noiseState) * Envelope(wave, t, seconds);
        // Summing steps keeps the wave continuous while f changes, where multiplying f by t would
        // not. Keeping just the fraction stops a long sound from losing precision in the float
        // cast.
        phase += static_cast<double>(f) / sampleRate;
        phase -= std::floor(phase);
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, 1, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string name = path;
    auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    auto dot = name.find_last_of('.');
    // Only the last extension goes, and a leading dot stays: "sfx/door.open.wav" becomes
    // "door.open", while ".wav" is unchanged.
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    auto clip = WavReader::Parse(bytes, name, error);
    // Puts the path in front of the parser's message, so the caller can tell which file failed.
    if (!clip) error = path + ": " + error;
    return clip;
}

}  // namespace engine
