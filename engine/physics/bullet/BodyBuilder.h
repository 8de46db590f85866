#pragma once

// Private to engine/physics.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

class Collider;
class Rigidbody;

// Makes Bullet bodies from colliders: shapes scaled by their transforms, a compound for a
// rigidbody's solid colliders, single bodies for static colliders and for triggers that ride
// on a rigidbody. Records on each collider what it was built from.
class BodyBuilder {
  public:
    // The collider's shape pose in world space: its transform with `center` applied.
    static btTransform WorldPoseOf(const Collider& collider);
    // The rigidbody's transform pose (no centre of mass offset).
    static btTransform TransformPoseOf(const Rigidbody& rigidbody);

    // Null when the collider's shape cannot be made (the error is logged).
    static std::unique_ptr<PhysicsBody> Static(Collider& collider);
    // Also sets the rigidbody's centre of mass; the body has no mass yet.
    static std::unique_ptr<PhysicsBody> Solid(Rigidbody& rigidbody,
                                              const std::vector<Collider*>& solids);
    static std::unique_ptr<PhysicsBody> Follower(Rigidbody& rigidbody, Collider& trigger,
                                                 const btTransform& bodyPose);
    static void RecordBuilt(Collider& collider);

  private:
    static std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, bool convexOnly,
                                                       PhysicsBody& into);
    static std::unique_ptr<btCollisionShape> MakeMesh(const Collider& collider, Vector3 scale,
                                                      bool convex, PhysicsBody& into);
    static std::unique_ptr<btRigidBody> MakeObject(PhysicsBody& body, const btTransform& pose,
                                                   const Collider* material);
    static float Volume(const Collider& collider);
};

}  // namespace engine
