/*
 * Gives the game a rigidbody interface over Bullet: most calls look up the simulated body through
 * the physics scene and read or change it directly. Without a body, velocities are held in the
 * component and poses go to the transform, while forces are dropped. Setters and forces also do
 * nothing to a simulated kinematic body, whose motion comes from its pose. Bullet's body origin is
 * the centre of mass, so poses are converted between that point and the object's own origin.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/reflection/Reflect.h"

namespace engine {

namespace {
// Null when the world has no physics service; callers then fall back to the transform or to held
// values.
PhysicsScene* SceneOf(const Component& component) {
    Physics* physics = component.world().FindService<Physics>();
    return physics ? &physics->scene() : nullptr;
}

// The simulated body, fields applied; null when the rigidbody is not in the scene.
btRigidBody* BodyOf(const Rigidbody& rigidbody) {
    PhysicsScene* scene = SceneOf(rigidbody);
    // The cast is needed because fetching the body can first build it or apply changed fields,
    // even from a const getter.
    return scene ? scene->BodyOf(const_cast<Rigidbody&>(rigidbody)) : nullptr;
}

// Torque that gives the angular acceleration `acceleration` to this body as it is turned now.
btVector3 TorqueFor(const btRigidBody& body, const btVector3& acceleration) {
    // Inertia is diagonal only in the body's own axes, so the acceleration is turned into them,
    // divided by the inverse inertia there and turned back. An inverse inertia of 0.5 and an
    // acceleration of 3 need a torque of 6. An axis with inverse inertia 0 cannot be spun and gets
    // no torque, which also avoids dividing by zero.
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * acceleration;
    btVector3 inverse = body.getInvInertiaDiagLocal();
    for (int i = 0; i < 3; ++i) local[i] = inverse[i] > 0.0f ? local[i] / inverse[i] : 0.0f;
    return basis * local;
}
}  // namespace

void Rigidbody::OnEnable() {
    world().Service<Physics>().scene().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsScene* scene = SceneOf(*this)) scene->RemoveRigidbody(*this);
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getLinearVelocity()) : heldVelocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody* body = BodyOf(*this);
    if (!body) {
        heldVelocity_ = v;
        return;
    }
    if (isKinematic) return;
    // The factor scales each world axis, so an axis with factor 0 takes no velocity, just as it
    // takes no force.
    body->setLinearVelocity(ToBt(v) * body->getLinearFactor());
    // Bullet does not move a sleeping body, so a nonzero velocity must wake it; setting zero lets
    // it sleep on.
    if (v.sqrMagnitude() > 0.0f) body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getAngularVelocity()) : heldAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    btRigidBody* body = BodyOf(*this);
    if (!body) {
        heldAngularVelocity_ = v;
        return;
    }
    if (isKinematic) return;
    body->setAngularVelocity(ToBt(v) * body->getAngularFactor());
    if (v.sqrMagnitude() > 0.0f) body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    if (!body || isKinematic) return;
    btVector3 f = ToBt(force);
    // Forces add up in Bullet and act over the step, while impulses and velocity changes alter the
    // velocity at once. Bullet divides forces by mass, so Acceleration multiplies by it first: 3
    // on a mass of 4 is applied as 12.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(f * std::max(mass, 1e-6f));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    if (!body || isKinematic) return;
    btVector3 f = ToBt(force);
    // Bullet wants the point relative to the centre of mass, in world axes; a zero arm gives no
    // spin.
    btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
    float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        // Mass cancels only in the linear part here; the spin still depends on the body's inertia.
        case ForceMode::Acceleration:
            body->applyForce(f * m, arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(f * m, arm);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    if (!body || isKinematic) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Unlike the linear case, mass is not enough: the torque depends on the inertia about
            // each axis as the body is turned now.
            body->applyTorque(TorqueFor(*body, t));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::MovePosition(Vector3 target) {
    if (!BodyOf(*this)) {
        transform().SetPosition(target);
        return;
    }
    // Only noted here; the transform and the body keep their old pose until the scene takes the
    // move up. A second call before then replaces the first target.
    pendingMove_ = true;
    movePosition_ = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
    if (!BodyOf(*this)) {
        transform().SetRotation(target);
        return;
    }
    pendingRotate_ = true;
    moveRotation_ = target.normalized();
}

Vector3 Rigidbody::position() const {
    btRigidBody* body = BodyOf(*this);
    if (!body) return transform().position();
    // Takes the centre-of-mass shift back out, in the body's turned frame. With an unrotated body
    // at height 5 and a centre 1 above the object's origin, the result is height 4.
    btTransform pose =
        body->getWorldTransform() * PhysicsScene::CenterOfMassOffset(*this).inverse();
    return FromBt(pose.getOrigin());
}

void Rigidbody::SetPosition(Vector3 p) {
    if (PhysicsScene* scene = SceneOf(*this))
        scene->Teleport(*this, p, rotation());
    else
        transform().SetPosition(p);
}

Quaternion Rigidbody::rotation() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    // Passing the object's current position makes the body turn about its own origin, not about
    // its centre of mass.
    if (PhysicsScene* scene = SceneOf(*this))
        scene->Teleport(*this, position(), q);
    else
        transform().SetRotation(q);
}

Vector3 Rigidbody::centerOfMass() const {
    if (hasCenterOfMass_) return centerOfMass_;
    BodyOf(*this);  // builds the body, which works the centre out
    return builtCenterOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 localPoint) {
    hasCenterOfMass_ = true;
    centerOfMass_ = localPoint;
    // The body's shapes are laid out around the centre of mass, so a new centre means a rebuild,
    // not just a changed value.
    if (PhysicsScene* scene = SceneOf(*this)) scene->MarkDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
    hasCenterOfMass_ = false;
    if (PhysicsScene* scene = SceneOf(*this)) scene->MarkDirty(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getCenterOfMassPosition())
                : transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* body = BodyOf(*this);
    if (!body) return heldVelocity_;
    // Linear velocity plus spin crossed with the arm from the centre of mass: at rest but spinning
    // at 2 rad/s about y, a point 3 m along x moves at 6 m/s.
    return FromBt(
        body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
    btRigidBody* body = BodyOf(*this);
    if (!body || isKinematic) return;
    // Velocities are cleared first, so that the body does not resume its old motion when something
    // wakes it.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = BodyOf(*this); body && !isKinematic) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = BodyOf(*this);
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

// Pose, velocities and centre of mass are not listed, so they are reached only through the methods
// in code.
HT_REFLECT(Rigidbody, Component) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("constraints", &Rigidbody::constraints);
    type.Field("interpolation", &Rigidbody::interpolation);
    type.Method("Sleep", &Rigidbody::Sleep);
    type.Method("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace engine
