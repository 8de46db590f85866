#include "game/player/DogSounds.h"

#include "engine/audio/AudioClipLibrary.h"
#include "game/gameplay/WorldSounds.h"

namespace {

// Scene files name these clips, so they must exist before the first scene loads.
[[maybe_unused]] const bool kRegisteredAtStartUp = (DogSounds::Register(), true);

}  // namespace

// Made on first use, like the game's other synthesised sounds.
void DogSounds::Register() {
    auto& library = engine::AudioClipLibrary::Shared();
    auto bark = [&library](const char* name, float pitch) {
        library.RegisterRecipe(name, [name, pitch] { return WorldSounds::Bark(name, pitch); });
    };
    bark(kBarkSmall, 620.0f);
    bark(kBarkMedium, 420.0f);
    bark(kBarkLarge, 260.0f);
}
