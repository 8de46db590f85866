/*
 * Start publishes this object through the static Main_INS, and OnDestroy withdraws it.
 */
#include "game/frontend/Main_Menu_Script_Only.h"

#include "engine/audio/AudioListener.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(Main_Menu_Script_Only, engine::Component) {
    type.Field("Loading_Picture_Show", &Main_Menu_Script_Only::Loading_Picture_Show);
}

void Main_Menu_Script_Only::Start() {
    engine::AudioListener::SetPause(false);
    Main_INS = this;
}

void Main_Menu_Script_Only::OnDestroy() {
    // A newer instance may have replaced the pointer, and it must survive this one's end.
    if (Main_INS == this) Main_INS = nullptr;
}
