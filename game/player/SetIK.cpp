/*
 * Overrides the animated pose on each IK pass. Start fetches the animator from the same object;
 * OnAnimatorIK gives every goal full weight, then lets PinTo supply the targets.
 */
#include "game/player/SetIK.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

using engine::AvatarIKGoal;

HT_REFLECT(SetIK, engine::Component) {
    type.Field("rightHand", &SetIK::rightHand);
    type.Field("rightFoot", &SetIK::rightFoot);
    type.Field("leftFoot", &SetIK::leftFoot);
}

void SetIK::Start() {
    animator = GetComponent<engine::Animator>();
}

void SetIK::OnAnimatorIK(int /*layerIndex*/) {
    if (!animator) return;
    for (int goal = 0; goal < engine::kAvatarIKGoalCount; ++goal) {
        animator->SetIKPositionWeight(static_cast<AvatarIKGoal>(goal), 1.0f);
        animator->SetIKRotationWeight(static_cast<AvatarIKGoal>(goal), 1.0f);
    }
    PinTo(static_cast<int>(AvatarIKGoal::RightHand), rightHand);
    PinTo(static_cast<int>(AvatarIKGoal::RightFoot), rightFoot);
    PinTo(static_cast<int>(AvatarIKGoal::LeftFoot), leftFoot);
}

// An unset target is skipped, so that goal gets no position or rotation from here. The animator is
// used unchecked, which holds because OnAnimatorIK returns early without one.
void SetIK::PinTo(int goal, const engine::Transform* target) {
    if (!target) return;
    animator->SetIKPosition(static_cast<AvatarIKGoal>(goal), target->position());
    animator->SetIKRotation(static_cast<AvatarIKGoal>(goal), target->rotation());
}
