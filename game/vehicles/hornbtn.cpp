/*
 * Starts and stops the horn's audio source from two methods registered by name; without a source
 * both do nothing.
 */
#include "game/vehicles/hornbtn.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(hornbtn, engine::Component) {
    type.Field("horn", &hornbtn::horn);
    type.Method("playhorn", &hornbtn::playhorn);
    type.Method("stophorn", &hornbtn::stophorn);
}

void hornbtn::playhorn() {
    if (horn) horn->Play();
}

void hornbtn::stophorn() {
    if (horn) horn->Stop();
}
