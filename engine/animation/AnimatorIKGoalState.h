#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Where an inverse-kinematics goal wants its limb, and how strongly (weights 0..1).
struct AnimatorIKGoalState {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

}  // namespace engine
