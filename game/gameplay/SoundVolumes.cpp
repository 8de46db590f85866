/*
 * Turns the stored sound and music preferences into on/off volumes: any non-zero value, such as
 * 0.3, gives 1.0.
 */
#include "game/gameplay/SoundVolumes.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"

HT_REFLECT(SoundVolumes, engine::Component) {}

void SoundVolumes::Update() {
    auto& audio = world().Service<engine::Audio>();
    audio.SetEffectsVolume(PrefsManager::GetSound() != 0.0f ? 1.0f : 0.0f);
    audio.SetMusicVolume(PrefsManager::GetMusic() != 0.0f ? 1.0f : 0.0f);
}
