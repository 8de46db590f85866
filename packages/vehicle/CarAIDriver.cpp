/*
 * Drives a CarController along a route by setting its pedals and steering on each physics step.
 * FixedUpdate first moves past the waypoints already reached, then derives the heading error,
 * which feeds both the steering and the wanted speed. HoldSpeed turns that speed into throttle or
 * brake. Progress lives in current_ and finished_ until Restart clears them.
 */
#include "packages/vehicle/CarAIDriver.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/reflection/Reflect.h"
#include "packages/vehicle/CarController.h"

using engine::Mathf;
using engine::Vector3;

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kSpeedBand = 3.0f;  // km/h over the wanted speed before braking

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void CarAIDriver::Awake() {
    if (!car) car = GetComponent<CarController>();
}

void CarAIDriver::OnEnable() {
    if (car) car->externalController = true;
}

void CarAIDriver::OnDisable() {
    if (!car) return;
    // The inputs are zeroed before control is handed back, so the last throttle or steering
    // doesn't linger.
    car->SetInputs(0.0f, 0.0f, 0.0f, false);
    car->externalController = false;
}

void CarAIDriver::Restart() {
    current_ = 0;
    finished_ = false;
}

bool CarAIDriver::AdvancePast(const engine::Transform& carPose) {
    int count = static_cast<int>(waypoints.size());
    // Looks at no more than one waypoint per entry, so a loop whose points all lie within
    // reachRadius can't spin forever. A null waypoint is passed over as if reached.
    for (int guard = 0; guard < count; ++guard) {
        const engine::Transform* point = waypoints[current_];
        if (point && Flat(point->position() - carPose.position()).magnitude() > reachRadius)
            return true;
        if (current_ + 1 < count) {
            ++current_;
        } else if (loop) {
            current_ = 0;
        } else {
            finished_ = true;
            return false;
        }
    }
    return !finished_;
}

float CarAIDriver::WantedSpeed(const engine::Transform& carPose, float headingError) const {
    if (Mathf::Abs(headingError) > sharpTurnAngle) return cornerSpeed;
    int count = static_cast<int>(waypoints.size());
    // On an open route the last waypoint has no next one, so the car keeps targetSpeed until it is
    // within reachRadius.
    int next = current_ + 1 < count ? current_ + 1 : (loop ? 0 : -1);
    if (next < 0 || !waypoints[next]) return targetSpeed;
    Vector3 here = waypoints[current_]->position();
    Vector3 toPoint = Flat(here - carPose.position());
    Vector3 onward = Flat(waypoints[next]->position() - here);
    bool sharpBend = Vector3::Angle(toPoint, onward) > sharpTurnAngle;
    // With the defaults, a 90 degree bend 20 m ahead gives cornerSpeed, while the same bend 30 m
    // ahead still gives targetSpeed.
    return sharpBend && toPoint.magnitude() < brakingDistance ? cornerSpeed : targetSpeed;
}

// For a wanted 50 km/h, 45 gives half throttle, 52 coasts and 56 brakes at 0.4. The coasting band
// keeps the car from flicking between pedals.
void CarAIDriver::HoldSpeed(float wantedKmh, float steer) {
    float kmh = car->forwardSpeed() * kMsToKmh;
    float throttle = 0.0f;
    float brake = 0.0f;
    if (kmh < wantedKmh) {
        throttle = Mathf::Clamp01((wantedKmh - kmh) / 10.0f);
    } else if (kmh > wantedKmh + kSpeedBand && kmh > 1.0f) {
        // Never down to a standstill: the brake pedal would start reversing.
        brake = Mathf::Clamp01((kmh - wantedKmh) / 15.0f);
    }
    car->SetInputs(throttle, brake, steer, false);
}

void CarAIDriver::FixedUpdate() {
    if (!car || !car->isActiveAndEnabled() || waypoints.empty()) return;
    // Claimed again on each step, which covers a controller assigned after OnEnable.
    car->externalController = true;
    const engine::Transform& pose = car->transform();
    if (finished_ || !AdvancePast(pose)) {
        HoldSpeed(0.0f, 0.0f);
        return;
    }
    Vector3 toPoint =
        pose.InverseTransformDirection(waypoints[current_]->position() - pose.position());
    // Zero is straight ahead and positive is towards local +x: a point 5 m to that side and 5 m
    // ahead gives 45 degrees. The floor of 1 below avoids dividing by a zero steering angle.
    float headingError = std::atan2(toPoint.x, toPoint.z) * Mathf::Rad2Deg;
    float steer = Mathf::Clamp(headingError / Mathf::Max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    HoldSpeed(WantedSpeed(pose, headingError), steer);
}

HT_REFLECT(CarAIDriver, engine::Component) {
    type.Field("car", &CarAIDriver::car);
    type.Field("waypoints", &CarAIDriver::waypoints);
    type.Field("targetSpeed", &CarAIDriver::targetSpeed);
    type.Field("cornerSpeed", &CarAIDriver::cornerSpeed);
    type.Field("sharpTurnAngle", &CarAIDriver::sharpTurnAngle);
    type.Field("brakingDistance", &CarAIDriver::brakingDistance);
    type.Field("reachRadius", &CarAIDriver::reachRadius);
    type.Field("loop", &CarAIDriver::loop);
    type.Method("Restart", &CarAIDriver::Restart);
}
