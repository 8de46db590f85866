#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

// The game's sounds. There are no recorded assets: every clip is generated once, when the
// program starts, and registered in the shared clip library under the names below, which
// scene data uses.
class GameSounds {
  public:
    static constexpr const char* kMenuMusic = "menu_music";
    static constexpr const char* kGameplayMusic = "gameplay_music";
    static constexpr const char* kClick = "ui_click";
    static constexpr const char* kComplete = "level_complete";
    static constexpr const char* kFail = "level_fail";
    static constexpr const char* kTimerTick = "timer_tick";
    static constexpr const char* kHorn = "car_horn";
    static constexpr const char* kCoinCount = "coin_count";
    static constexpr const char* kCheckpoint = "checkpoint";

    static constexpr int kSampleRate = 22050;  // plenty for square-ish chiptunes, half the memory

    // One step of a melody: a pitch in Hz (0 rests) held for `beats`.
    struct Note {
        float frequency = 0.0f;
        float beats = 1.0f;
    };

    // (Re)registers every clip; safe to call again, e.g. after a test cleared the library.
    static void Register();

    // Plays the notes one after another at `beatsPerMinute` into one mono clip.
    static std::shared_ptr<const engine::AudioClip> Sequence(const char* name,
                                                             engine::AudioClip::Wave wave,
                                                             const std::vector<Note>& notes,
                                                             float beatsPerMinute);
};
