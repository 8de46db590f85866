#include "game/gameplay/GameSounds.h"

#include <cmath>

#include "engine/audio/AudioClipLibrary.h"

using engine::AudioClip;
using Wave = engine::AudioClip::Wave;
using Note = GameSounds::Note;

namespace {

// Equal-tempered pitches of the octave from C4, enough for the tunes below.
constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, A4 = 440.00f,
                B4 = 493.88f, C5 = 523.25f, D5 = 587.33f, E5 = 659.25f;
constexpr float kRest = 0.0f;
constexpr float kVolume = 0.35f;  // a square wave at full scale is harsh under the effects

// One bar of four beats per line.
// clang-format off
// A bouncy loop for the menus: eight bars that end where they start.
const std::vector<Note> kMenuTune = {
    {C4, 1}, {E4, 1}, {G4, 1}, {E4, 1},
    {F4, 1}, {A4, 1}, {C5, 2},
    {G4, 1}, {B4, 1}, {D5, 1}, {B4, 1},
    {C5, 2}, {kRest, 2},
    {E4, 1}, {G4, 1}, {C5, 1}, {G4, 1},
    {F4, 1}, {E4, 1}, {D4, 2},
    {G4, 1}, {F4, 1}, {E4, 1}, {D4, 1},
    {C4, 2}, {kRest, 2},
};

// A faster, driving loop for the open world.
const std::vector<Note> kGameplayTune = {
    {A4, 0.5f}, {A4, 0.5f}, {E5, 1}, {D5, 0.5f}, {C5, 0.5f}, {B4, 1},
    {C5, 0.5f}, {B4, 0.5f}, {A4, 1}, {E4, 1}, {kRest, 1},
    {F4, 0.5f}, {A4, 0.5f}, {C5, 1}, {B4, 0.5f}, {A4, 0.5f}, {G4, 1},
    {A4, 0.5f}, {G4, 0.5f}, {E4, 1}, {A4, 1}, {kRest, 1},
};
// clang-format on

const std::vector<Note> kCompleteJingle = {{C4, 0.5f}, {E4, 0.5f}, {G4, 0.5f}, {C5, 1.5f}};
const std::vector<Note> kFailJingle = {{G4, 0.75f}, {F4, 0.75f}, {E4, 0.75f}, {C4, 2}};
// One tick a second: the clip loops while a timer runs out.
// A car horn: one low note, looped while the button is held.
const std::vector<Note> kHornNote = {{F4 * 1.2f, 1}};
// A checkpoint passed: two quick rising notes.
const std::vector<Note> kCheckpointChime = {{G4, 0.25f}, {C5, 0.5f}};
const std::vector<Note> kTimerTicks = {{1200.0f, 0.06f}, {kRest, 0.94f}};
// A rattle of bright ticks while a reward counts up; the counter stops it at its target.
const std::vector<Note> kCoinTicks = {
    {E5 * 2, 0.1f}, {kRest, 0.1f}, {C5 * 2, 0.1f}, {kRest, 0.1f}, {E5 * 2, 0.1f}, {kRest, 0.1f},
    {C5 * 2, 0.1f}, {kRest, 0.1f}, {E5 * 2, 0.1f}, {kRest, 0.1f}, {C5 * 2, 0.1f}, {kRest, 0.1f},
};

}  // namespace

std::shared_ptr<const AudioClip> GameSounds::Sequence(const char* name, Wave wave,
                                                      const std::vector<Note>& notes,
                                                      float beatsPerMinute) {
    const float secondsPerBeat = 60.0f / beatsPerMinute;
    std::vector<float> samples;
    for (const Note& note : notes) {
        const float seconds = note.beats * secondsPerBeat;
        if (note.frequency <= 0.0f) {
            samples.insert(samples.end(), static_cast<size_t>(std::lround(seconds * kSampleRate)),
                           0.0f);
            continue;
        }
        // Each note fades at its edges, so the notes stay apart and the loop point is silent.
        auto tone = AudioClip::Synthesize(name, wave, seconds, note.frequency, kSampleRate);
        for (float s : tone->samples()) samples.push_back(s * kVolume);
    }
    return std::make_shared<const AudioClip>(name, kSampleRate, 1, std::move(samples));
}

// Made on first use: synthesising the music costs a noticeable part of a second in a
// sanitizer build, which every process would pay at start-up.
void GameSounds::Register() {
    auto& library = engine::AudioClipLibrary::Shared();
    auto sequence = [&library](const char* name, Wave wave, const std::vector<Note>& notes,
                               float beatsPerMinute) {
        library.RegisterRecipe(name, [name, wave, &notes, beatsPerMinute] {
            return Sequence(name, wave, notes, beatsPerMinute);
        });
    };
    sequence(kMenuMusic, Wave::Square, kMenuTune, 120.0f);
    sequence(kGameplayMusic, Wave::Square, kGameplayTune, 150.0f);
    sequence(kComplete, Wave::Square, kCompleteJingle, 140.0f);
    sequence(kFail, Wave::Sine, kFailJingle, 100.0f);
    library.RegisterRecipe(kClick, [] {
        return AudioClip::Synthesize(kClick, Wave::Click, 0.06f, 0.0f, kSampleRate);
    });
    sequence(kTimerTick, Wave::Square, kTimerTicks, 60.0f);
    sequence(kHorn, Wave::Square, kHornNote, 60.0f);
    sequence(kCoinCount, Wave::Square, kCoinTicks, 120.0f);
    sequence(kCheckpoint, Wave::Square, kCheckpointChime, 160.0f);
}

namespace {

// Scene files name these clips, so they must exist before the first scene loads.
[[maybe_unused]] const bool kRegisteredAtStartUp = (GameSounds::Register(), true);

}  // namespace
