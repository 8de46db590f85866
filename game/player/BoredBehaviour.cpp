/*
 * Counts the seconds spent in the idle state and, once past the limit, waits for the start of a
 * loop to blend in a randomly picked animation, then blends back near that loop's end.
 */
#include "game/player/BoredBehaviour.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Time.h"

void BoredBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    ResetIdle();
}

void BoredBehaviour::ResetIdle() {
    if (_isBored) _boredAnimation -= 1;
    _isBored = false;
    _idleTime = 0.0f;
}

void BoredBehaviour::OnStateUpdate(engine::Animator& animator,
                                   const engine::AnimatorStateInfo& info) {
    const float dt = engine::Time::deltaTime();
    const float loop = info.normalizedTime - std::floor(info.normalizedTime);
    if (!_isBored) {
        _idleTime += dt;
        if (_idleTime > _timeUntilBored && loop < kLoopStartBelow && _numberOfBoredAnimations > 0) {
            _isBored = true;
            const int k = random_.Range(1, _numberOfBoredAnimations + 1);
            // With k = 2 the float is set to the resting value 2, then damps towards 3; ResetIdle
            // later takes 1 off, so it settles at 2 again.
            _boredAnimation = 2 * k - 1;
            animator.SetFloat(kParameter, static_cast<float>(2 * k - 2));
        }
    } else if (loop > kLoopEndAbove) {
        ResetIdle();
    }
    animator.SetFloat(kParameter, static_cast<float>(_boredAnimation), kBlendDampSeconds, dt);
}
