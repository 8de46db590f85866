#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact. Exit events carry
// no contact points.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, null when it is static
    Transform* transform = nullptr;    // the other body's transform, else the collider's
    // Velocity of the other body minus that of this one, both taken before the step that
    // reported the contact (so an impact reads its approach speed, not the rebound).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
