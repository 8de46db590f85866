/*
 * Wraps Bullet's raycast vehicle around an already simulated rigid body. Create converts the wheel
 * mounts into the body's centre-of-mass frame and builds the vehicle; callers then set forces,
 * brakes, steering and tuning per wheel, call Step, and read the results from Wheel or WheelPose.
 * The vehicle refers to the scene and body without owning them, so StillFits tells whether it
 * still matches the body or has to be created again.
 */
#include "engine/physics/RaycastVehicle.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/GripLimitedVehicle.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/WheelRaycaster.h"

namespace engine {

// Member order matters: members are constructed in declaration order, and the vehicle's
// constructor takes the tuning and the raycaster, so both must come before it. The vehicle also
// keeps a pointer to the raycaster, so they live and die together.
struct RaycastVehicle::Parts {
    Parts(PhysicsScene& scene, btRigidBody& body)
        : scene(scene), body(body), raycaster(scene, body), vehicle(tuning, &body, &raycaster) {}

    PhysicsScene& scene;
    btRigidBody& body;
    btVector3 centerOfMass;  // the body's centre-of-mass offset when the vehicle was built
    btRaycastVehicle::btVehicleTuning tuning;
    WheelRaycaster raycaster;
    GripLimitedVehicle vehicle;
};

std::unique_ptr<RaycastVehicle> RaycastVehicle::Create(World& world, Rigidbody& body,
                                                       const std::vector<WheelMount>& wheels) {
    PhysicsScene& scene = world.Service<Physics>().scene();
    btRigidBody* simulated = scene.BodyOf(body);
    // Null means the body is not simulated or there are no wheels to carry it; callers must check.
    if (!simulated || wheels.empty()) return nullptr;
    auto parts = std::make_unique<Parts>(scene, *simulated);
    btRaycastVehicle& vehicle = parts->vehicle;
    // Axis indices for right, up and forward: x, y and z.
    vehicle.setCoordinateSystem(0, 1, 2);
    // Connection points are in the simulated body's frame, which sits at the centre of mass.
    const btTransform comOffset = PhysicsScene::CenterOfMassOffset(body);
    for (const WheelMount& mount : wheels) {
        // The inverse turns a body-local point into a centre-of-mass one. With an unrotated offset
        // of (0, -0.5, 0), a mount at (1, 0, 1) becomes (1, 0.5, 1).
        const btVector3 connection = comOffset.inverse() * ToBt(mount.localPosition);
        // Axle along -x so that forward (normal x axle) is +z, the car's nose.
        vehicle.addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), mount.restLength,
                         mount.radius, parts->tuning, mount.front);
    }
    vehicle.resetSuspension();
    parts->centerOfMass = comOffset.getOrigin();
    return std::unique_ptr<RaycastVehicle>(new RaycastVehicle(std::move(parts)));
}

RaycastVehicle::RaycastVehicle(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
RaycastVehicle::~RaycastVehicle() = default;

// Compares the body's address and its exact centre of mass. The connection points were computed
// from the old offset, so even a small shift makes them wrong and the answer false.
bool RaycastVehicle::StillFits(Rigidbody& body) const {
    return parts_->scene.BodyOf(body) == &parts_->body &&
           PhysicsScene::CenterOfMassOffset(body).getOrigin() == parts_->centerOfMass;
}

int RaycastVehicle::wheelCount() const {
    return parts_->vehicle.getNumWheels();
}

// Wheel indices follow the order of the mounts given to Create, from 0 to wheelCount() - 1.
void RaycastVehicle::SetEngineForce(int wheel, float newtons) {
    parts_->vehicle.applyEngineForce(newtons, wheel);
}

void RaycastVehicle::SetBrake(int wheel, float impulse) {
    parts_->vehicle.setBrake(impulse, wheel);
}

void RaycastVehicle::SetSteering(int wheel, float radians) {
    parts_->vehicle.setSteeringValue(radians, wheel);
}

void RaycastVehicle::Tune(int wheel, const WheelTuning& tuning) {
    btWheelInfo& info = parts_->vehicle.getWheelInfo(wheel);
    info.m_wheelsRadius = tuning.radius;
    info.m_suspensionRestLength1 = tuning.restLength;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30. The lengths above stay in metres.
    info.m_maxSuspensionTravelCm = tuning.maxTravel * 100.0f;
    info.m_suspensionStiffness = tuning.stiffness;
    info.m_wheelsDampingCompression = tuning.dampingCompression;
    info.m_wheelsDampingRelaxation = tuning.dampingRelaxation;
    info.m_frictionSlip = tuning.frictionSlip;
    info.m_maxSuspensionForce = tuning.maxSuspensionForce;
    info.m_rollInfluence = tuning.rollInfluence;
}

void RaycastVehicle::Step(float seconds) {
    // Enter and Leave must stay paired around the update, so that the wheel rays cast within it
    // nest inside the vehicle section.
    parts_->scene.Enter(PhysicsProfiler::Section::VehicleStep);
    parts_->vehicle.updateVehicle(seconds);
    parts_->scene.Leave(PhysicsProfiler::Section::VehicleStep);
}

// Copies Bullet's wheel data into plain engine types, so the result stays valid after later steps.
RaycastVehicle::WheelState RaycastVehicle::Wheel(int wheel) const {
    const btWheelInfo& info = parts_->vehicle.getWheelInfo(wheel);
    const auto& ray = info.m_raycastInfo;
    WheelState state;
    state.inContact = ray.m_isInContact;
    state.steering = info.m_steering;
    state.engineForce = info.m_engineForce;
    state.skid = info.m_skidInfo;
    state.suspensionLength = ray.m_suspensionLength;
    state.contactPoint = FromBt(ray.m_contactPointWS);
    state.contactNormal = FromBt(ray.m_contactNormalWS);
    state.hardPoint = FromBt(ray.m_hardPointWS);
    // The pose the last step used; placing the visible wheels moves it on.
    state.axle = FromBt(parts_->vehicle.getWheelTransformWS(wheel).getBasis().getColumn(0));
    return state;
}

Vector3 RaycastVehicle::HardPoint(int wheel) const {
    return FromBt(parts_->vehicle.getWheelInfo(wheel).m_raycastInfo.m_hardPointWS);
}

void RaycastVehicle::WheelPose(int wheel, Vector3& position, Quaternion& rotation) {
    // Recomputes the wheel's stored transform from the body's current pose, false meaning without
    // motion-state interpolation. This overwrites the transform Wheel() takes its axle from, so
    // read that first if the step's axle is needed.
    parts_->vehicle.updateWheelTransform(wheel, false);
    const btTransform& pose = parts_->vehicle.getWheelTransformWS(wheel);
    position = FromBt(pose.getOrigin());
    rotation = FromBt(pose.getRotation());
}

Vector3 RaycastVehicle::VelocityAt(Vector3 worldPoint) const {
    const btRigidBody& body = parts_->body;
    // Bullet wants the point as a world-space offset from the centre of mass, and adds spin times
    // that offset to the linear velocity. Spinning at 2 rad/s about y, a point 3 m along z gains
    // (6, 0, 0).
    return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

bool RaycastVehicle::awake() const {
    return parts_->body.isActive();
}

void RaycastVehicle::Wake() {
    // True forces activation whatever the body's kind, and restarts its sleep timer.
    parts_->body.activate(true);
}

}  // namespace engine
