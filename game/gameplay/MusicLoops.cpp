#include "game/gameplay/MusicLoops.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using engine::Synth;

namespace {

constexpr int kSampleRate = 22050;
constexpr float kPeak = 0.42f;  // music sits under the effects

// Semitones from A4 (440 Hz) to a pitch.
float Pitch(int semitonesFromA4) {
    return 440.0f * std::exp2(static_cast<float>(semitonesFromA4) / 12.0f);
}

// A chord: its root in semitones from A4 and the intervals of its notes above the root.
struct Chord {
    int root = 0;
    std::array<int, 3> notes{0, 4, 7};
};

// Named roots, the octave below A4.
constexpr int C = -9, F = -4, G = -2, A = 0;
constexpr std::array<int, 3> kMajor{0, 4, 7}, kMinor{0, 3, 7};

struct Band {
    Synth::Table pad = Synth::Harmonics({1.0f, 0.18f, 0.08f, 0.03f});
    Synth::Table bass = Synth::Harmonics({1.0f, 0.45f, 0.12f});
    Synth::Table pluck = Synth::Harmonics({1.0f, 0.35f, 0.0f, 0.12f});
};

// Everything a loop is made of, played over `bars` bars of `chords`.
struct Arrangement {
    float beatsPerMinute = 96.0f;
    std::vector<Chord> chords;  // one a bar
    float padGain = 0.16f;
    float bassGain = 0.3f;
    bool drivingBass = false;  // eighths instead of a walking quarter line
    float pluckGain = 0.12f;
    std::vector<int> melody;  // per eighth note: chord tone index 0..2, 3 for the octave, -1 rest
    float kickGain = 0.35f;
    bool kickEveryBeat = false;
    float snareGain = 0.08f;
    float hatGain = 0.035f;
};

void PlayChords(Synth& synth, const Band& band, const Arrangement& a, float bar) {
    for (size_t b = 0; b < a.chords.size(); ++b)
        for (int interval : a.chords[b].notes)
            synth.Tone(band.pad, bar * static_cast<float>(b), bar * 1.1f,
                       Pitch(a.chords[b].root + interval), a.padGain, {0.25f, 0.0f, 0.5f});
}

void PlayBass(Synth& synth, const Band& band, const Arrangement& a, float beat) {
    for (size_t b = 0; b < a.chords.size(); ++b) {
        const float bar = beat * 4.0f * static_cast<float>(b);
        const int root = a.chords[b].root - 24;
        if (a.drivingBass) {
            for (int e = 0; e < 8; ++e)
                synth.Tone(band.bass, bar + beat * 0.5f * e, beat * 0.45f,
                           Pitch(root + (e % 4 == 3 ? 12 : 0)), a.bassGain, {0.01f, 0.2f, 0.05f});
        } else {
            const std::array<int, 4> walk{0, 7, 12, 7};
            for (int q = 0; q < 4; ++q)
                synth.Tone(band.bass, bar + beat * q, beat * 0.9f, Pitch(root + walk[q]),
                           a.bassGain * (q == 0 ? 1.0f : 0.7f), {0.01f, 0.35f, 0.08f});
        }
    }
}

void PlayMelody(Synth& synth, const Band& band, const Arrangement& a, float beat) {
    const float eighth = beat * 0.5f;
    for (size_t i = 0; i < a.melody.size(); ++i) {
        const int tone = a.melody[i];
        if (tone < 0) continue;
        const Chord& chord = a.chords[(i / 8) % a.chords.size()];
        const int semitone = tone == 3 ? 12 : chord.notes[static_cast<size_t>(tone)];
        synth.Tone(band.pluck, eighth * static_cast<float>(i), eighth * 1.8f,
                   Pitch(chord.root + 12 + semitone), a.pluckGain, {0.004f, 0.18f, 0.05f});
    }
}

void PlayDrums(Synth& synth, const Arrangement& a, float beat) {
    const int beats = static_cast<int>(a.chords.size()) * 4;
    for (int q = 0; q < beats; ++q) {
        const float at = beat * static_cast<float>(q);
        if (a.kickEveryBeat || q % 2 == 0)
            synth.Thump(at, 0.22f, 120.0f, 48.0f, a.kickGain, {0.002f, 0.08f, 0.02f});
        if (q % 2 == 1)
            synth.Noise(at, 0.16f, a.snareGain, {0.002f, 0.05f, 0.02f}, 0x51A7Eu + q, 3500.0f,
                        600.0f);
        for (int e = 0; e < 2; ++e)
            synth.Noise(at + beat * 0.5f * e, 0.05f, a.hatGain * (e == 0 ? 1.0f : 0.7f),
                        {0.001f, 0.012f, 0.01f}, 0xA7u + q * 2 + e, 0.0f, 6000.0f);
    }
}

std::shared_ptr<const engine::AudioClip> Render(const char* name, const Arrangement& a) {
    const float beat = 60.0f / a.beatsPerMinute;
    const float bar = beat * 4.0f;
    Synth synth(kSampleRate, bar * static_cast<float>(a.chords.size()), true);
    const Band band;
    PlayChords(synth, band, a, bar);
    PlayBass(synth, band, a, beat);
    PlayMelody(synth, band, a, beat);
    PlayDrums(synth, a, beat);
    synth.Normalize(kPeak);
    return synth.Make(name);
}

}  // namespace

// C, A minor, F, G at an easy pace: a rolling bass and a melody that climbs and settles.
std::shared_ptr<const engine::AudioClip> MusicLoops::Menu(const char* name) {
    Arrangement a;
    a.beatsPerMinute = 96.0f;
    a.chords = {{C, kMajor}, {A, kMinor}, {F, kMajor}, {G, kMajor}};
    // clang-format off
    a.melody = {0, -1, 1, 2, 3, -1, 2, -1,
                0, -1, 1, 2, 1, -1, 0, -1,
                2, -1, 1, 0, 1, -1, 2, 3,
                1, -1, 2, -1, 0, -1, -1, -1};
    // clang-format on
    return Render(name, a);
}

// A minor, F, C, G with a pulsing bass and a kick on every beat: on the move.
std::shared_ptr<const engine::AudioClip> MusicLoops::Gameplay(const char* name) {
    Arrangement a;
    a.beatsPerMinute = 116.0f;
    a.chords = {{A, kMinor}, {F, kMajor}, {C, kMajor}, {G, kMajor}};
    a.padGain = 0.1f;
    a.bassGain = 0.32f;
    a.drivingBass = true;
    a.kickEveryBeat = true;
    a.kickGain = 0.3f;
    a.snareGain = 0.1f;
    a.hatGain = 0.045f;
    // clang-format off
    a.melody = {3, -1, 2, -1, 1, 2, -1, 0,
                -1, 1, 2, -1, 3, -1, 2, -1,
                0, -1, 2, 1, -1, 2, 3, -1,
                2, -1, 1, -1, 0, -1, 1, -1};
    // clang-format on
    return Render(name, a);
}
