#pragma once

#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// Pins the character's right hand and both feet to target points on every IK pass of its
// animator. The left hand gets full weight but no target, so it keeps the animation's pose.
class SetIK : public engine::Component, public engine::AnimatorIKReceiver {
  public:
    engine::Transform* rightHand = nullptr;
    engine::Transform* rightFoot = nullptr;
    engine::Transform* leftFoot = nullptr;
    engine::Animator* animator = nullptr;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;

  private:
    void PinTo(int goal, const engine::Transform* target);
};
