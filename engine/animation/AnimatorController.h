#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorTransition.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

// A state machine of one layer: parameters, states and the transitions between them. Built
// once in code or from content, then shared (read-only) by every animator that uses it.
// References returned by the Add methods stay valid as more are added.
class AnimatorController {
  public:
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // The first state added is the default state until SetDefaultState says otherwise.
    AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = true,
                            float speed = 1.0f);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    void SetDefaultState(std::string_view name);

    // Every animator entering `state` gets a fresh T (default constructed). Returns false when
    // there is no such state.
    template <class T>
    bool AddBehaviour(std::string_view state) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        return AddBehaviourFactory(state, [] { return std::make_unique<T>(); });
    }
    bool AddBehaviourFactory(std::string_view state, AnimatorState::BehaviourFactory factory);

    const std::deque<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    const AnimatorParameter* FindParameter(std::string_view name) const;
    // Index into states(); -1 when there is no such state.
    int StateIndex(std::string_view name) const;
    int defaultStateIndex() const { return defaultState_; }

    // What is inconsistent: transitions naming missing states or parameters, conditions that
    // do not suit their parameter's type, a missing default state. Empty when sound.
    std::vector<std::string> Validate() const;

  private:
    AnimatorController& AddParameter(AnimatorParameter parameter);
    std::string CheckCondition(const AnimatorTransition& t, const AnimatorCondition& c) const;

    std::string name_;
    std::deque<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace engine
