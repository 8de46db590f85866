#pragma once

#include <memory>

#include "engine/core/CachedLookup.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class ThirdPersonController;

// Steps under whichever character the player walks: one step every so often while the
// character is on the ground and moving, quicker at a run than at a walk, left and right in
// turn, louder at a run. The character is found again each frame (the shop swaps them).
class Footsteps : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    engine::AudioSource* source = nullptr;
    Clip left;
    Clip right;
    float walkStepsPerSecond = 1.8f;  // at the walking speed
    float runStepsPerSecond = 2.8f;   // at the sprinting speed
    float walkVolume = 0.45f;
    float runVolume = 0.7f;
    float minSpeed = 0.3f;  // m/s below which the character stands
    int stepsTaken = 0;     // read-only, for scripts

    // Steps a second for a character moving at `speed` between `walkSpeed` and `runSpeed`.
    float StepRate(float speed, float walkSpeed, float runSpeed) const;
    void Update() override;

  private:
    ThirdPersonController* Walker() const;
    void Step(float runShare);

    float phase_ = 0.0f;                                           // of the way to the next step
    mutable engine::CachedLookup<ThirdPersonController> walkers_;  // asked for every frame
};
