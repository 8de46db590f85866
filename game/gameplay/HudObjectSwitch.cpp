/*
 * Exposes two calls that each set a fixed active state on the object passed in, rather than
 * toggling it; a null target is ignored.
 */
#include "game/gameplay/HudObjectSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(HudObjectSwitch, engine::Component) {
    type.Method("Show", &HudObjectSwitch::Show);
    type.Method("Hide", &HudObjectSwitch::Hide);
}

void HudObjectSwitch::Show(engine::GameObject* target) {
    if (target) target->SetActive(true);
}

void HudObjectSwitch::Hide(engine::GameObject* target) {
    if (target) target->SetActive(false);
}
