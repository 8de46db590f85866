#pragma once

// Private to engine/physics: one Bullet body and what it is made of.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

// A body in the Bullet world. Its user pointer points back here. A rigidbody's solid colliders
// share one compound body (child i is colliders[i]); each static collider and each trigger
// below a rigidbody (a "follower", placed from the body every step) has a body of its own.
struct PhysicsBody {
    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<Collider*> colliders;                 // a removed child is null until the rebuild
    Rigidbody* rigidbody = nullptr;                   // null when static
    btTransform offset = btTransform::getIdentity();  // follower: pose in the owner's body
    int layer = 0;
    bool compound = false;
    bool trigger = false;
    bool dynamic = false;      // a non-kinematic rigidbody's solid part
    bool wheelGround = false;  // static ground that wheel rays test exactly, not through Bullet
    uint64_t builtPoseVersion = 0;  // static: its transform's poseVersion() when placed

    Collider* ColliderAt(int childIndex) const {
        if (!compound) return colliders.empty() ? nullptr : colliders[0];
        if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return nullptr;
        return colliders[childIndex];
    }
    static PhysicsBody* Of(const btCollisionObject* object) {
        return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }
};

}  // namespace engine
