#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

// The character package's animator controller: the parameters ThirdPersonController drives
// (Speed, MotionSpeed, Grounded, Jump, FreeFall) and the game's phone pose (SitBike) on one
// looping locomotion state. It is in the
// shared controller library from start-up under kName, so a character's Animator names it in
// scene data; with a controller the animator also runs its IK pass every frame.
class ThirdPersonAnimatorController {
  public:
    static constexpr const char* kName = "ThirdPersonLocomotion";

    static std::shared_ptr<const engine::AnimatorController> Build();
};
