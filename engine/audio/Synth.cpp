/*
 * Mixes tones, noise and thumps into one mono float buffer, then filters, scales and copies it
 * into a clip. Each generator works out its samples one by one, shapes them with an envelope and
 * passes them to Add, which sums them in and alone decides whether an index past the end wraps or
 * is dropped. The filters and Normalize rewrite the whole buffer as it stands, so sounds added
 * after them are left unfiltered and unscaled.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One pole of a filter: the share of the gap closed per sample for `cutoffHz`.
float PoleFor(float cutoffHz, int sampleRate) {
    // The result lies between 0 and 1 for a positive cutoff: 1000 Hz at 44100 samples a second
    // gives about 0.13.
    return 1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoffHz / static_cast<float>(sampleRate));
}

}  // namespace

float Synth::Envelope::At(float t, float seconds) const {
    if (t < 0.0f || t > seconds) return 0.0f;
    float level = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
    if (decay > 0.0f && t > attack) level *= std::exp(-(t - attack) / decay);
    if (release > 0.0f) level *= std::clamp((seconds - t) / release, 0.0f, 1.0f);
    return level;
}

Synth::Synth(int sampleRate, float seconds, bool loops)
    : sampleRate_(std::max(sampleRate, 1)), loops_(loops) {
    // At least one sample is kept even for a length of 0, because Add takes the index modulo the
    // size.
    samples_.resize(static_cast<size_t>(std::max<int64_t>(IndexOf(std::max(seconds, 0.0f)), 1)));
}

int64_t Synth::IndexOf(float seconds) const {
    return std::llround(static_cast<double>(seconds) * sampleRate_);
}

void Synth::Add(int64_t index, float value) {
    const auto size = static_cast<int64_t>(samples_.size());
    if (loops_) {
        index %= size;
        // The remainder keeps the sign of the index, so in a loop of 100 samples -3 stays -3 and
        // needs the size added to become 97.
        if (index < 0) index += size;
    } else if (index < 0 || index >= size) {
        return;
    }
    samples_[static_cast<size_t>(index)] += value;
}

Synth::Table Synth::Harmonics(const std::vector<float>& amplitudes) {
    Table table(kTableSize, 0.0f);
    for (size_t k = 0; k < amplitudes.size(); ++k) {
        if (amplitudes[k] == 0.0f) continue;
        for (size_t i = 0; i < kTableSize; ++i)
            table[i] += amplitudes[k] *
                        static_cast<float>(
                            std::sin(kTwoPi * static_cast<double>((k + 1) * i) / kTableSize));
    }
    return table;
}

void Synth::Tone(const Table& table, float start, float seconds, float frequency, float gain,
                 Envelope envelope, float glide) {
    if (table.empty() || seconds <= 0.0f) return;
    const int64_t first = IndexOf(start), count = IndexOf(seconds);
    const double rate = static_cast<double>(sampleRate_);
    double phase = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        // The glide is linear in Hz: 440 Hz with a glide of 2 passes 660 Hz halfway through.
        const double f = frequency * (1.0 + (glide - 1.0) * static_cast<double>(t / seconds));
        // The modulo keeps the index inside the table if phase should round up to 1.
        const auto at = static_cast<size_t>(phase * kTableSize) % kTableSize;
        Add(first + i, table[at] * gain * envelope.At(t, seconds));
        // Adding up the phase step by step keeps the wave continuous while the frequency changes;
        // working it out as f * t would bend the pitch during a glide.
        phase += f / rate;
        phase -= std::floor(phase);
    }
}

void Synth::Noise(float start, float seconds, float gain, Envelope envelope, uint32_t seed,
                  float lowHz, float highHz) {
    const int64_t first = IndexOf(start), count = IndexOf(seconds);
    // A pole of 1 makes lowState equal the white noise, and a pole of 0 keeps highState at 0 so
    // nothing is subtracted; that is how a cutoff of 0 turns its filter off.
    const float low = lowHz > 0.0f ? PoleFor(lowHz, sampleRate_) : 1.0f;
    const float high = highHz > 0.0f ? PoleFor(highHz, sampleRate_) : 0.0f;
    float lowState = 0.0f, highState = 0.0f;
    // Sets the lowest bit, so seeds 6 and 7 make the same noise.
    uint32_t state = seed | 1u;
    for (int64_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, as the low bits of such a generator repeat quickly. Dividing by
        // 2^23 gives 0 up to just under 2, and the subtraction centres that on 0.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
        lowState += (white - lowState) * low;
        highState += (lowState - highState) * high;
        const float t = static_cast<float>(static_cast<double>(i) / sampleRate_);
        Add(first + i, (lowState - highState) * gain * envelope.At(t, seconds));
    }
}

void Synth::Thump(float start, float seconds, float fromHz, float toHz, float gain,
                  Envelope envelope) {
    const int64_t first = IndexOf(start), count = IndexOf(seconds);
    double phase = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / sampleRate_);
        // The gap to toHz shrinks by e every quarter of the length. From 150 to 50 Hz it is near
        // 87 Hz after the first quarter and near 52 Hz at the end, so toHz is approached but not
        // quite reached.
        const float f = toHz + (fromHz - toHz) * std::exp(-t / (seconds * 0.25f));
        Add(first + i,
            static_cast<float>(std::sin(kTwoPi * phase)) * gain * envelope.At(t, seconds));
        phase += static_cast<double>(f) / sampleRate_;
    }
}

void Synth::LowPass(float cutoffHz) {
    Filter(cutoffHz, false);
}

void Synth::HighPass(float cutoffHz) {
    Filter(cutoffHz, true);
}

// One pole; the high pass keeps what the low pass takes away. A loop runs the filter round
// twice: the second lap starts from where the loop ends.
void Synth::Filter(float cutoffHz, bool high) {
    const float pole = PoleFor(cutoffHz, sampleRate_);
    float state = 0.0f;
    // In a loop, lap 0 only brings the state up to date and must leave the samples unchanged; lap
    // 1 writes. A one-off buffer goes straight to lap 1 from silence.
    for (int lap = loops_ ? 0 : 1; lap < 2; ++lap)
        for (float& sample : samples_) {
            state += (sample - state) * pole;
            if (lap == 1) sample = high ? sample - state : state;
        }
}

void Synth::Normalize(float peak) {
    float loudest = 0.0f;
    for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
    // A silent buffer stays silent instead of being divided by zero.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& sample : samples_) sample *= scale;
}

std::shared_ptr<const AudioClip> Synth::Make(std::string name) const {
    // The clip gets its own copy of the buffer, so sounds added later do not change a clip already
    // made.
    return std::make_shared<const AudioClip>(std::move(name), sampleRate_, 1, samples_);
}

}  // namespace engine
