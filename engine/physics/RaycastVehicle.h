#pragma once

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class World;

// A raycast vehicle on a rigidbody: each wheel is a suspension ray from a point on the body,
// pushing the body up and gripping the ground where the ray lands. Wheel rays see only solid
// bodies (never the car itself, never a trigger). All values are in engine units: metres,
// newtons, radians, world space unless said otherwise.
class RaycastVehicle {
  public:
    struct WheelMount {
        Vector3
            localPosition;  // on the rigidbody's object, in its own frame (not the centre of mass)
        float restLength = 0.3f;
        float radius = 0.35f;
        bool front = false;
    };
    struct WheelTuning {
        float radius = 0.35f;
        float restLength = 0.3f;
        float maxTravel = 0.2f;  // metres
        float stiffness = 20.0f;
        float dampingCompression = 2.3f;
        float dampingRelaxation = 4.4f;
        float frictionSlip = 10.5f;
        float maxSuspensionForce = 6000.0f;
        float rollInfluence = 0.1f;
    };
    struct WheelState {
        bool inContact = false;
        float steering = 0.0f;  // radians, as last set
        float engineForce = 0.0f;
        float skid = 1.0f;  // 1 full grip, towards 0 as the tyre slides
        float suspensionLength = 0.0f;
        Vector3 contactPoint;
        Vector3 contactNormal;
        Vector3 hardPoint;  // where the suspension ray starts
        Vector3 axle;       // the wheel's axle direction, turned with the steering
    };

    // A vehicle on the body's simulated counterpart, or null while the body is not simulated
    // (kinematic, disabled, or not yet in the physics world) or when no wheel is given.
    static std::unique_ptr<RaycastVehicle> Create(World& world, Rigidbody& body,
                                                  const std::vector<WheelMount>& wheels);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // False once the physics world has rebuilt the body (new colliders or centre of mass):
    // the vehicle must then be created again.
    bool StillFits(Rigidbody& body) const;
    int wheelCount() const;

    void SetEngineForce(int wheel, float newtons);
    // The largest rolling impulse the brake may take away in one step.
    void SetBrake(int wheel, float impulse);
    void SetSteering(int wheel, float radians);
    void Tune(int wheel, const WheelTuning& tuning);

    // One simulation step of the suspension and tyres.
    void Step(float seconds);
    WheelState Wheel(int wheel) const;
    // Where the wheel's suspension ray starts (WheelState::hardPoint alone).
    Vector3 HardPoint(int wheel) const;
    // Where the visible wheel sits now: the hub's position and rotation with spin and steering.
    void WheelPose(int wheel, Vector3& position, Quaternion& rotation);
    // The body's velocity at a world point (its spin included).
    Vector3 VelocityAt(Vector3 worldPoint) const;

    // Whether the body is awake; a sleeping car costs nothing until it is woken.
    bool awake() const;
    void Wake();

  private:
    struct Parts;
    explicit RaycastVehicle(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
