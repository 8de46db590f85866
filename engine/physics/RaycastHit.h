#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray or sphere cast struck. For a sphere cast, `point` is on the struck surface.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null when it is static
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

}  // namespace engine
