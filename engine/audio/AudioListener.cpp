/*
 * Forwards the static volume and pause calls to the current world's Audio service, and enters or
 * removes the component there as it is enabled or disabled. No state is kept here, so without a
 * current world the setters do nothing and the getters give defaults.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace engine {

float AudioListener::volume() {
    World* world = World::Current();
    return world ? world->Service<Audio>().listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (World* world = World::Current()) world->Service<Audio>().SetListenerVolume(volume);
}

bool AudioListener::pause() {
    World* world = World::Current();
    return world && world->Service<Audio>().listenerPaused();
}

void AudioListener::SetPause(bool paused) {
    if (World* world = World::Current()) world->Service<Audio>().SetListenerPaused(paused);
}

void AudioListener::OnEnable() {
    world().Service<Audio>().AddListener(*this);
}

void AudioListener::OnDisable() {
    // Unlike OnEnable, this copes with a world that has no Audio service.
    if (Audio* audio = world().FindService<Audio>()) audio->RemoveListener(*this);
}

HT_REFLECT(AudioListener, Component) {}

}  // namespace engine
