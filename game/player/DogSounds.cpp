#include "game/player/DogSounds.h"

#include "engine/audio/AudioClipLibrary.h"
#include "game/gameplay/GameSounds.h"

namespace {

using Wave = engine::AudioClip::Wave;

// Two short yaps: a note and a lower one after a breath.
std::vector<GameSounds::Note> Bark(float pitch) {
    return {{pitch, 0.5f}, {0.0f, 0.25f}, {pitch * 0.8f, 0.6f}};
}

// Scene files name these clips, so they must exist before the first scene loads.
[[maybe_unused]] const bool kRegisteredAtStartUp = (DogSounds::Register(), true);

}  // namespace

// Made on first use, like the game's other synthesised sounds.
void DogSounds::Register() {
    auto& library = engine::AudioClipLibrary::Shared();
    auto bark = [&library](const char* name, float pitch, float beatsPerMinute) {
        library.RegisterRecipe(name, [name, pitch, beatsPerMinute] {
            return GameSounds::Sequence(name, Wave::Square, Bark(pitch), beatsPerMinute);
        });
    };
    bark(kBarkSmall, 880.0f, 480.0f);
    bark(kBarkMedium, 560.0f, 420.0f);
    bark(kBarkLarge, 330.0f, 360.0f);
}
