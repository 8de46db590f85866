#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class World;

// A wheel ray on its own, cast the way raycast vehicles cast theirs (solid bodies only,
// triggers left out), for tests, tools and benchmarks. `Method::BulletRay` is Bullet's plain
// ray test against every body, the way wheels were probed before the exact ground test, kept
// to compare the two.
class WheelGroundProbe {
  public:
    enum class Method { Exact, BulletRay };
    struct Contact {
        float fraction = 1.0f;  // along the segment
        Vector3 point;
        Vector3 normal;
    };

    // False when nothing solid lies on the segment.
    static bool Cast(World& world, Vector3 from, Vector3 to, Method method, Contact& contact);
};

}  // namespace engine
