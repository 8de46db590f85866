#pragma once

#include <cstdint>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Random.h"

namespace engine {
class Animator;
}

// On an idle state: after a while of standing still, plays one of the bored animations, picked
// at random, from the start of an idle loop to the end of one. It drives the animator float
// "BoredAnimation", which rests on even values (0, 2, 4 ...) and passes through the odd value
// 2k - 1 while bored animation k plays.
class BoredBehaviour : public engine::StateMachineBehaviour {
  public:
    static constexpr const char* kParameter = "BoredAnimation";
    static constexpr float kBlendDampSeconds = 0.2f;
    static constexpr float kLoopStartBelow = 0.02f;
    static constexpr float kLoopEndAbove = 0.98f;
    static constexpr std::uint64_t kSeed = 0xD06;

    BoredBehaviour(float timeUntilBored, int numberOfBoredAnimations)
        : _timeUntilBored(timeUntilBored), _numberOfBoredAnimations(numberOfBoredAnimations) {}

    float _timeUntilBored;
    int _numberOfBoredAnimations;
    bool _isBored = false;
    float _idleTime = 0.0f;
    int _boredAnimation = 0;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
    void ResetIdle();

  private:
    engine::Random random_{kSeed};
};
