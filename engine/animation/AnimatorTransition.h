#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimatorCondition.h"

namespace engine {

// A switch from one state (or from any state) to another, taken at once when every condition
// holds and, with an exit time, once the source state's normalised time has reached it.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    // Any-state transitions only: whether the target state may restart itself.
    bool canTransitionToSelf = true;

    bool fromAnyState() const { return from.empty(); }

    AnimatorTransition& IfTrigger(std::string trigger) { return If(std::move(trigger)); }
    AnimatorTransition& If(std::string parameter) {
        return When(std::move(parameter), AnimatorCondition::Mode::If, 0.0f);
    }
    AnimatorTransition& IfNot(std::string parameter) {
        return When(std::move(parameter), AnimatorCondition::Mode::IfNot, 0.0f);
    }
    AnimatorTransition& Greater(std::string parameter, float threshold) {
        return When(std::move(parameter), AnimatorCondition::Mode::Greater, threshold);
    }
    AnimatorTransition& Less(std::string parameter, float threshold) {
        return When(std::move(parameter), AnimatorCondition::Mode::Less, threshold);
    }
    AnimatorTransition& Equals(std::string parameter, int value) {
        return When(std::move(parameter), AnimatorCondition::Mode::Equals,
                    static_cast<float>(value));
    }
    AnimatorTransition& NotEqual(std::string parameter, int value) {
        return When(std::move(parameter), AnimatorCondition::Mode::NotEqual,
                    static_cast<float>(value));
    }
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& When(std::string parameter, AnimatorCondition::Mode mode, float threshold) {
        conditions.push_back(AnimatorCondition{std::move(parameter), mode, threshold});
        return *this;
    }
};

}  // namespace engine
