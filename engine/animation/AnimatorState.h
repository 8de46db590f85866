#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class StateMachineBehaviour;

// One state of a controller: the motion's length and looping, and the behaviours every
// animator using the controller gets for it (each animator makes its own instances).
struct AnimatorState {
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    std::string name;
    float length = 1.0f;  // seconds of the motion at speed 1
    bool loop = true;
    float speed = 1.0f;
    std::vector<BehaviourFactory> behaviours;
};

}  // namespace engine
