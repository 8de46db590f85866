/*
 * Converts KeepRot once in Awake and reapplies the result each LateUpdate, so edits to KeepRot
 * after Awake change nothing.
 */
#include "game/vehicles/KeepUpright.h"

#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(KeepUpright, engine::Component) {
    type.Field("KeepRot", &KeepUpright::KeepRot);
}

void KeepUpright::Awake() {
    WantedRot = engine::Quaternion::Euler(KeepRot);
}

void KeepUpright::LateUpdate() {
    transform().SetRotation(WantedRot);
}
