/*
 * Moves the camera once per frame, after the car has moved. LateUpdate finds the car, takes its
 * settings if it is new, asks the current mode for a spot, then eases the offset and rotation
 * towards it. The snap_ flag links the rest: enabling, a new target, a new mode or Snap sets it,
 * and the next LateUpdate that has a car jumps straight there and clears it.
 */
#include "packages/vehicle/CarCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "packages/vehicle/CarCameraSettings.h"
#include "packages/vehicle/CarController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The share of the remaining way to cover in this frame. The exponential makes it independent of
// frame rate: two half-length frames leave the same remainder as one whole frame. A rate of 6 at
// 1/60 s gives about 0.095.
float Blend(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}

// Flattened so that slopes don't swing the camera up or down. A car pointing straight up or down
// has no flat heading, so the world's forward stands in.
Vector3 FlatForward(const engine::Transform& car) {
    Vector3 f = car.forward();
    f.y = 0.0f;
    return f.sqrMagnitude() > 1e-6f ? f.normalized() : Vector3::Forward();
}

}  // namespace

void CarCamera::SetTarget(engine::GameObject* car) {
    if (car != target) snap_ = true;
    target = car;
}

void CarCamera::SetMode(int mode) {
    auto wanted = static_cast<CarCameraMode>(mode);
    // The mode arrives as a plain int, so a number outside the enum is ignored and the current
    // mode stays.
    if (wanted != CarCameraMode::ThirdPerson && wanted != CarCameraMode::Cinematic) return;
    if (wanted != cameraMode) snap_ = true;
    cameraMode = wanted;
}

void CarCamera::ChangeCamera() {
    SetMode(cameraMode == CarCameraMode::ThirdPerson
                ? static_cast<int>(CarCameraMode::Cinematic)
                : static_cast<int>(CarCameraMode::ThirdPerson));
}

void CarCamera::ApplySettings(float newDistance, float newHeight) {
    distance = newDistance;
    height = newHeight;
}

engine::GameObject* CarCamera::followed() const {
    if (target) return target;
    CarController* car = CarController::FindPlayerCar(world());
    return car ? &car->gameObject() : nullptr;
}

void CarCamera::OnEnable() {
    snap_ = true;
}

void CarCamera::TakeCarSettings(engine::GameObject& car) {
    // Runs once per change of car, so values given later through ApplySettings last until another
    // car is followed. A car without enabled settings leaves the former distance and height in
    // place.
    if (settingsTakenFrom_ == &car) return;
    settingsTakenFrom_ = &car;
    if (auto* settings = car.GetComponent<CarCameraSettings>(); settings && settings->enabled())
        ApplySettings(settings->distance, settings->height);
}

Vector3 CarCamera::ThirdPersonSpot(const engine::Transform& car) const {
    // Height is added along the world's up, not the car's, so a rolled car doesn't carry the
    // camera round with it.
    return car.position() - FlatForward(car) * distance + Vector3::Up() * height;
}

Vector3 CarCamera::CinematicSpot(const engine::Transform& car, float dt) {
    const engine::Transform* nearest = nullptr;
    float best = Mathf::Infinity;
    for (const engine::Transform* spot : cinematicSpots) {
        if (!spot) continue;
        // Squared distances rank the spots just as true ones would, without the square root.
        float d = (spot->position() - car.position()).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = spot;
        }
    }
    if (nearest) return nearest->position();
    // Reached when there are no spots or all are null. At 12 degrees per second a lap takes 30
    // seconds, and the angle is kept between calls.
    orbitAngle_ = Mathf::Repeat(orbitAngle_ + orbitSpeed * dt, 360.0f);
    Vector3 around = Quaternion::AngleAxis(orbitAngle_, Vector3::Up()) * Vector3::Back();
    return car.position() + around * orbitRadius + Vector3::Up() * orbitHeight;
}

void CarCamera::LateUpdate() {
    engine::GameObject* car = followed();
    // Leaves snap_ set, so the camera still jumps once a car turns up.
    if (!car) return;
    TakeCarSettings(*car);
    const engine::Transform& carPose = car->transform();
    float dt = engine::Time::deltaTime();
    Vector3 spot = cameraMode == CarCameraMode::Cinematic ? CinematicSpot(carPose, dt)
                                                          : ThirdPersonSpot(carPose);
    Vector3 look = carPose.position() + Vector3::Up() * lookHeight;
    engine::Transform& self = transform();
    bool fixedSpot = cameraMode == CarCameraMode::Cinematic;
    // Easing the offset from the car, not the world position, keeps a car at a steady speed
    // exactly at its distance; only turns and height changes lag.
    Vector3 wantedOffset = spot - carPose.position();
    // A cinematic spot is used as it is, because easing its offset would let the passing car drag
    // the camera off a fixed spot. Rotation is still eased there, so a change of nearest spot
    // moves the camera at once while the view swings over.
    offset_ = snap_ || fixedSpot
                  ? wantedOffset
                  : Vector3::Lerp(offset_, wantedOffset, Blend(positionSmoothing, dt));
    Vector3 position = carPose.position() + offset_;
    Vector3 view = look - position;
    // With the camera practically at the look point there is no direction to face, so the present
    // rotation is kept.
    Quaternion wanted =
        view.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(view) : self.rotation();
    Quaternion rotation =
        snap_ ? wanted : Quaternion::Slerp(self.rotation(), wanted, Blend(rotationSmoothing, dt));
    self.SetPositionAndRotation(position, rotation);
    snap_ = false;
}

// Fields are bound straight to the members, so writing target or cameraMode this way skips the
// snap that SetTarget and SetMode request.
HT_REFLECT(CarCamera, engine::Component) {
    type.Field("target", &CarCamera::target);
    type.Field("cameraMode", &CarCamera::cameraMode);
    type.Field("distance", &CarCamera::distance);
    type.Field("height", &CarCamera::height);
    type.Field("lookHeight", &CarCamera::lookHeight);
    type.Field("positionSmoothing", &CarCamera::positionSmoothing);
    type.Field("rotationSmoothing", &CarCamera::rotationSmoothing);
    type.Field("cinematicSpots", &CarCamera::cinematicSpots);
    type.Field("orbitRadius", &CarCamera::orbitRadius);
    type.Field("orbitHeight", &CarCamera::orbitHeight);
    type.Field("orbitSpeed", &CarCamera::orbitSpeed);
    type.Method("SetTarget", &CarCamera::SetTarget);
    type.Method("SetMode", &CarCamera::SetMode);
    type.Method("SetThirdPersonMode", &CarCamera::SetThirdPersonMode);
    type.Method("SetCinematicMode", &CarCamera::SetCinematicMode);
    type.Method("ChangeCamera", &CarCamera::ChangeCamera);
    type.Method("Snap", &CarCamera::Snap);
}
