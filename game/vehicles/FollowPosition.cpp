#include "game/vehicles/FollowPosition.h"

#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(FollowPosition, engine::Component) {
    type.Field("target", &FollowPosition::target);
}

void FollowPosition::Update() {
    Follow();
}

// Again after the frame's updates, so that the next frame starts where the target ended.
void FollowPosition::LateUpdate() {
    Follow();
}

void FollowPosition::Follow() {
    if (target) transform().SetPosition(target->position());
}
