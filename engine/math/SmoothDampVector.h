#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// The spring of Mathf::SmoothDamp applied to a whole vector, so maxSpeed limits the length of
// the move rather than each axis and the overshoot guard looks at the direction of travel.
template <typename Vector>
Vector SmoothDampVector(Vector current, Vector target, Vector& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector originalTarget = target;
    Vector change = Vector::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    Vector temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector output = target + (change + temp) * decay;

    if (Vector::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = Vector::Zero();
    }
    return output;
}

}  // namespace engine
