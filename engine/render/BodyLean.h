#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A drawn part of a car's body that rolls out of corners and dips its nose under braking, as
// sprung bodies do. Only the look moves: the windowed renderer turns this object about
// `pivot` (in its parent's space, the car's roll centre) by how hard the car above it (the
// nearest Rigidbody) turns and slows; physics and headless runs never see it. Every part of
// one body names the same pivot, so that they move as one.
class BodyLean : public Component {
  public:
    Vector3 pivot;
    float rollPerAcceleration = 0.55f;   // degrees per m/s² sideways
    float pitchPerAcceleration = 0.45f;  // degrees per m/s² along
    float maxDegrees = 5.0f;

    // The lean for a sideways acceleration (m/s², + to the right) and one along the car
    // (+ speeding up): the body rolls away from the turn and pitches back when speeding up.
    Quaternion LeanFor(float sideways, float along) const;
};

}  // namespace engine
