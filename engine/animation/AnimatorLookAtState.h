#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The head's look-at goal of an inverse-kinematics pass (weights 0..1).
struct AnimatorLookAtState {
    Vector3 position;
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

}  // namespace engine
