#include "game/gameplay/GameSounds.h"

#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "game/gameplay/MusicLoops.h"
#include "game/gameplay/WorldSounds.h"

using engine::AudioClip;
using Wave = engine::AudioClip::Wave;
using Note = GameSounds::Note;

namespace {

// Equal-tempered pitches from C4, enough for the jingles below.
constexpr float C4 = 261.63f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, C5 = 523.25f, E5 = 659.25f;
constexpr float kRest = 0.0f;
constexpr float kVolume = 0.35f;  // a square wave at full scale is harsh under the effects

const std::vector<Note> kCompleteJingle = {{C4, 0.5f}, {E4, 0.5f}, {G4, 0.5f}, {C5, 1.5f}};
const std::vector<Note> kFailJingle = {{G4, 0.75f}, {F4, 0.75f}, {E4, 0.75f}, {C4, 2}};
// A checkpoint passed: two quick rising notes.
const std::vector<Note> kCheckpointChime = {{G4, 0.25f}, {C5, 0.5f}};
// One tick a second: the clip loops while a timer runs out.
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
    library.RegisterRecipe(kMenuMusic, [] { return MusicLoops::Menu(kMenuMusic); });
    library.RegisterRecipe(kGameplayMusic, [] { return MusicLoops::Gameplay(kGameplayMusic); });
    sequence(kComplete, Wave::Square, kCompleteJingle, 140.0f);
    sequence(kFail, Wave::Sine, kFailJingle, 100.0f);
    library.RegisterRecipe(kClick, [] { return WorldSounds::Click(kClick); });
    sequence(kTimerTick, Wave::Square, kTimerTicks, 60.0f);
    library.RegisterRecipe(kHorn, [] { return WorldSounds::Horn(kHorn); });
    sequence(kCoinCount, Wave::Square, kCoinTicks, 120.0f);
    sequence(kCheckpoint, Wave::Square, kCheckpointChime, 160.0f);
}

namespace {

// Scene files name these clips, so they must exist before the first scene loads.
[[maybe_unused]] const bool kRegisteredAtStartUp = (GameSounds::Register(), true);

}  // namespace
