#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to a controller state: told when an animator enters the state, on every
// evaluation while it stays, and when it leaves. Attach with AnimatorController::AddBehaviour.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
};

}  // namespace engine
