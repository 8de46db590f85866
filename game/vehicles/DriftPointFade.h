#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/math/Color.h"

// Shows the animator's text in a colour, holds it, then fades it out over the state's last
// 40 %.
class DriftPointFade : public engine::StateMachineBehaviour {
  public:
    static constexpr float kFadeFrom = 0.6f;  // of the state's length

    explicit DriftPointFade(engine::Color color) : color_(color) {}

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;

  private:
    engine::Color color_;
};
