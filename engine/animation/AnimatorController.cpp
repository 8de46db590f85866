/*
 * Builds the description that animators play: parameters, states and transitions, plus factories
 * for the states' behaviours. Transitions and conditions refer to states and parameters by name,
 * so they can be added before the things they name, and the Add calls accept unknown names without
 * complaint. Validate is the step that finds those afterwards, so it belongs after the last
 * addition. States are identified at run time by their position in states_, which StateIndex looks
 * up.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

// A parameter with a name already in use replaces the old one in place, type included, so each
// name appears once and keeps its position.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    for (AnimatorParameter& existing : parameters_) {
        if (existing.name == parameter.name) {
            existing = std::move(parameter);
            return *this;
        }
    }
    parameters_.push_back(std::move(parameter));
    return *this;
}

// Fills only the default that matches the type, as do AddInt and AddBool; the other defaults keep
// their initial values.
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameter::Type::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameter::Type::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameter::Type::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(AnimatorParameter{std::move(name), AnimatorParameter::Type::Trigger});
}

AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop,
                                            float speed) {
    states_.push_back(AnimatorState{std::move(name), length, loop, speed, {}});
    // The first state added becomes the default until SetDefaultState picks another.
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

// The order of these calls is a priority: when several transitions are allowed at once, the
// animator takes the one added first.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    // An empty source name is what marks a transition as starting from any state.
    return AddTransition(std::string(), std::move(to));
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int index = StateIndex(name);
    // An unknown name is ignored and the previous default stays.
    if (index >= 0) defaultState_ = index;
}

// Returns false and stores nothing for an unknown state or an empty factory. Animator::Bind calls
// the factories, so an animator that is already bound gets a new behaviour only when it binds
// again.
bool AnimatorController::AddBehaviourFactory(std::string_view state,
                                             AnimatorState::BehaviourFactory factory) {
    int index = StateIndex(state);
    if (index < 0 || !factory) return false;
    states_[index].behaviours.push_back(std::move(factory));
    return true;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Returns the position of the first state with this name, or -1. Callers must test for -1 before
// indexing states_.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns an empty string when the condition fits its parameter, otherwise a message that starts
// like "transition Idle -> Run: ".
std::string AnimatorController::CheckCondition(const AnimatorTransition& t,
                                               const AnimatorCondition& c) const {
    std::string where = "transition " + (t.fromAnyState() ? std::string("any state") : t.from) +
                        " -> " + t.to + ": ";
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (!p) return where + "no parameter named \"" + c.parameter + "\"";
    using Mode = AnimatorCondition::Mode;
    using Type = AnimatorParameter::Type;
    bool flag = p->type == Type::Bool || p->type == Type::Trigger;
    bool number = p->type == Type::Float || p->type == Type::Int;
    bool fits = false;
    switch (c.mode) {
        case Mode::If:
        case Mode::IfNot:
            fits = flag;
            break;
        case Mode::Greater:
        case Mode::Less:
            fits = number;
            break;
        case Mode::Equals:
        case Mode::NotEqual:
            // Equality is accepted for ints only. Animator::Holds would still compare a float, but
            // only an exact match would count, so it is reported here.
            fits = p->type == Type::Int;
            break;
    }
    if (fits) return {};
    return where + "condition on " + AnimatorParameterTypeName(p->type) + " parameter \"" +
           c.parameter + "\" does not suit its type";
}

// Gathers all problems instead of stopping at the first, and an empty list means none were found.
// A transition with both ends unknown and one condition on a missing parameter adds three entries.
// The animator tolerates such data: it never takes a transition to an unknown state, and a
// condition on a missing parameter never holds.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    if (defaultState_ < 0) problems.push_back("controller " + name_ + " has no states");
    for (const AnimatorTransition& t : transitions_) {
        if (!t.fromAnyState() && StateIndex(t.from) < 0)
            problems.push_back("transition from unknown state \"" + t.from + "\"");
        if (StateIndex(t.to) < 0)
            problems.push_back("transition to unknown state \"" + t.to + "\"");
        for (const AnimatorCondition& c : t.conditions) {
            std::string problem = CheckCondition(t, c);
            if (!problem.empty()) problems.push_back(std::move(problem));
        }
    }
    return problems;
}

}  // namespace engine
