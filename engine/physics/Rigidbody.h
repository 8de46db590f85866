#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

struct PhysicsBody;

// Puts its object, and the colliders on it and below it, under simulation. Dynamic bodies
// move the transform after every physics step; a kinematic body follows its transform (or
// MovePosition) and pushes dynamic bodies as it goes. Fields may change at run time; they
// apply before the next step, or at once when a method below needs them.
//
// Setting the transform of a dynamic body teleports it and keeps its velocity. A kinematic
// body that jumps more than 5 m or 90° in one step is teleported too, instead of sweeping
// everything in between aside.
class Rigidbody final : public Component {
  public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear: v /= 1 + drag * dt before each step
    float angularDrag = 0.05f;  // the same on the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kFreezeNone;  // RigidbodyConstraints bits
    int interpolation = 0;          // accepted from scene data; poses are not interpolated

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 velocity);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Where the body goes at the next step: a kinematic body travels there (pushing what is in
    // the way), a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // The body's pose now; setting it teleports the body and its transform at once.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);

    // In the body's own space. Unless set, the volume-weighted middle of its colliders.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 localPoint);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Velocity of the body at a world point (linear plus the spin's share).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsScene;
    friend class BodyBuilder;
    friend class ContactTracker;

    PhysicsBody* body_ = nullptr;  // the solid part; trigger colliders ride along separately
    bool registered_ = false;
    bool dirty_ = false;
    bool hasCenterOfMass_ = false;
    Vector3 centerOfMass_;  // as set
    Vector3 builtCenterOfMass_;
    // Properties as last given to the simulation.
    float appliedMass_ = -1.0f;
    bool appliedGravity_ = true;
    bool appliedKinematic_ = false;
    int appliedConstraints_ = -1;
    int builtLayer_ = 0;
    // The transform's pose when the scene last wrote or read it: a difference means the game
    // moved it.
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    int syncedRevision_ = -1;  // Bullet's update revision of the body when last written back
    bool pendingMove_ = false;
    bool pendingRotate_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool movedThisStep_ = false;
    Vector3 velocityBeforeStep_;
    // Held while the body is not simulated (object inactive) and given to it when it is.
    Vector3 heldVelocity_;
    Vector3 heldAngularVelocity_;
};

}  // namespace engine
