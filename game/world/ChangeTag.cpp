/*
 * Overwrites the object's current tag each time the component is enabled.
 */
#include "game/world/ChangeTag.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(ChangeTag, engine::Component) {
    type.Field("Tag", &ChangeTag::Tag);
}

void ChangeTag::OnEnable() {
    gameObject().SetTag(Tag);
}
