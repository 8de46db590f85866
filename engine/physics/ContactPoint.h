#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// One point of a contact, as seen by the object receiving the event: the normal points from
// the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;  // negative while the two overlap
};

}  // namespace engine
