#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorIKGoalState.h"
#include "engine/animation/AnimatorLookAtState.h"
#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AvatarIKGoal.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorController;
class StateMachineBehaviour;
struct AnimatorCondition;
struct AnimatorTransition;

// Runs an animator controller for its object. The animator system evaluates every enabled
// animator once a frame after LateUpdate (WorldService::EndFrame), in game time: parameters
// set during a frame's updates are seen by that frame's evaluation, and at a time scale of 0
// nothing moves (no time, no transitions, no behaviour or IK calls).
//
// An evaluation: behaviours of a newly entered state get OnStateEnter; the state's time moves
// on; at most one transition is taken (any-state transitions first, then the current state's,
// in the order they were added), consuming the triggers it tested; the current state's
// behaviours get OnStateUpdate; then components of this object that implement
// AnimatorIKReceiver get OnAnimatorIK(0). Transitions switch at once (no cross-fade).
class Animator : public Component {
  public:
    std::string controllerName;  // looked up in the shared controller library when first needed
    std::string avatar;          // the skeleton description the motions are played on
    float speed = 1.0f;
    bool applyRootMotion = false;

    // --- controller ---
    // Swapping keeps the values of parameters that have the same name and type in both, and
    // starts the new controller's default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool SetControllerByName(std::string_view name);
    const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Back to the default state with every parameter at its default.
    void Rebind();

    // --- parameters (an unknown name or a type mismatch is reported once per name) ---
    void SetFloat(std::string_view name, float value);
    // Moves towards `value` like Mathf::SmoothDamp, with a velocity kept per parameter.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // --- states ---
    // Switches at once; the behaviours hear of it at the next evaluation.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentStateInfo(int layerIndex = 0) const;
    template <class T>
    T* GetBehaviour() const;

    // --- inverse kinematics (weights are clamped to 0..1) ---
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    const AnimatorIKGoalState& Goal(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    const AnimatorLookAtState& lookAt() const { return lookAt_; }
    int64_t ikPassCount() const { return ikPasses_; }

    // One evaluation of `deltaSeconds` of game time (the animator system calls it).
    void Evaluate(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct ParameterValue {
        std::string name;
        AnimatorParameter::Type type = AnimatorParameter::Type::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
        float velocity = 0.0f;  // of damped SetFloat
    };
    using Behaviours = std::vector<std::unique_ptr<StateMachineBehaviour>>;

    bool EnsureController();
    void Bind(std::shared_ptr<const AnimatorController> controller, bool keepParameters);
    ParameterValue* Parameter(std::string_view name, AnimatorParameter::Type type);
    const ParameterValue* Parameter(std::string_view name, AnimatorParameter::Type type) const;
    void Warn(std::string_view name, std::string_view problem) const;
    void NotifyBehaviours(int state, const std::function<bool(StateMachineBehaviour&)>& call);
    void EnterStateBehaviours();
    void ExitStateBehaviours();
    bool TryTransitions();
    bool Allows(const AnimatorTransition& transition) const;
    bool Holds(const AnimatorCondition& condition) const;
    void TakeTransition(const AnimatorTransition& transition);
    void SwitchTo(int state, float normalizedTime);
    void RunIKPass();
    AnimatorIKGoalState& MutableGoal(AvatarIKGoal goal);

    std::shared_ptr<const AnimatorController> controller_;
    std::string unresolvedName_;  // a controllerName already reported missing
    std::vector<ParameterValue> parameters_;
    std::vector<Behaviours> behaviours_;  // per state
    std::vector<Behaviours> retired_;     // of an earlier controller, freed next evaluation
    uint64_t bindings_ = 0;               // counts controller (re)binds
    int state_ = -1;
    int enteredState_ = -1;  // the state whose behaviours last got OnStateEnter
    double stateSeconds_ = 0.0;
    std::array<AnimatorIKGoalState, kAvatarIKGoalCount> goals_{};
    AnimatorLookAtState lookAt_;
    int64_t ikPasses_ = 0;
    mutable std::unordered_set<std::string> warned_;
};

template <class T>
T* Animator::GetBehaviour() const {
    for (const Behaviours& list : behaviours_)
        for (const auto& b : list)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

}  // namespace engine
