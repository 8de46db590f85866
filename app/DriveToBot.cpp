#include "app/DriveToBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/HeadlessSession.h"
#include "app/LaneKeeper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarControlsInput.h"

namespace app {

std::string DriveToBot::Locate(engine::Vector3& position) {
    CarController* found = nullptr;
    for (CarControlsInput* controls : session_.world().FindObjectsOfType<CarControlsInput>()) {
        if (!controls->isActiveAndEnabled() || !controls->useKeyboard) continue;
        if ((found = controls->controlledCar())) break;
    }
    // The controls hide for a moment now and then (a dialog, an advert break): the car driven
    // so far is still the one to steer while it is there.
    if (!found && car_) {
        for (CarController* car : session_.world().FindObjectsOfType<CarController>())
            if (car == car_ && car->isActiveAndEnabled() && !car->externalController) found = car;
    }
    car_ = found;
    if (!car_) return "the player drives no car that takes the keys (get in first)";
    position = car_->transform().position();
    return {};
}

bool DriveToBot::Arrived(float distance) const {
    return distance <= kArriveMeters && car_->speed() < kStoppedKmh;
}

float DriveToBot::WantedKmh(float distance, float angle) {
    // Stopping from v takes v² / 2a: aim to be at rest a metre inside the circle.
    const float toStop = std::max(distance - (kArriveMeters - 1.0f), 0.0f);
    const float stoppable = std::sqrt(2.0f * kPlannedDeceleration * toStop) * 3.6f;
    const float cruise = std::abs(angle) > kSharpTurn ? kTurnKmh : kCruiseKmh;
    return std::min(stoppable, cruise);
}

float DriveToBot::OutsideTurn(float distance, float angle) {
    const float radians = angle * engine::Mathf::Deg2Rad;
    const float right = distance * std::sin(radians), ahead = distance * std::cos(radians);
    const float centre = angle >= 0.0f ? kTurnRadius : -kTurnRadius;
    return std::hypot(right - centre, ahead) - kTurnRadius;
}

void DriveToBot::Steer(const engine::Vector3& position, const engine::Vector3& target) {
    const engine::Vector3 forward = car_->transform().forward();
    const float angle = GroundAngle(forward, position, target);
    const float distance = GroundDistance(position, target);
    const float speed = car_->forwardSpeed() * 3.6f;
    const float outside = OutsideTurn(distance, angle);
    if (distance <= kArriveMeters) {
        reversing_ = false;
    } else if (outside < 0.0f) {
        reversing_ = true;
    } else if (outside > 2.0f) {
        reversing_ = false;  // with room to spare, so it does not dither on the circle
    }
    const float dt = static_cast<float>(session_.world().time().deltaMicros) * 1e-6f;
    const float turnRate = TurnRate(forward, dt);
    if (backUpFor_ > 0.0f) {
        backUpFor_ -= dt;
        Reverse(angle, speed);
        return;
    }
    if (reversing_) {
        Reverse(angle, speed);
        return;
    }
    // Down a road it keeps to its lane, steering by where its nose will point once the wheels
    // are straight again, so that it settles on the lane instead of weaving across it.
    // Elsewhere it heads for the target.
    const std::optional<engine::Vector3> lane = LaneKeeper::Aim(position, target);
    const float steer =
        lane ? GroundAngle(forward, position, *lane) - turnRate * kSteerLeadSeconds : angle;
    const bool throttle =
        Forward(steer, lane ? kLaneStraightEnough : kStraightEnough, distance, speed);
    stuckFor_ = throttle && std::abs(speed) < kStoppedKmh ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0.0f;
        backUpFor_ = kBackUpSeconds;
    }
}

float DriveToBot::TurnRate(const engine::Vector3& forward, float dt) {
    const bool known = lastForward_.has_value() && dt > 0.0f;
    const float rate = known ? GroundAngle(*lastForward_, {}, forward) / dt : 0.0f;
    lastForward_ = forward;
    return rate;
}

bool DriveToBot::Forward(float angle, float straightEnough, float distance, float speed) {
    Hold(engine::KeyCode::D, angle > straightEnough);
    Hold(engine::KeyCode::A, angle < -straightEnough);
    const float wanted = WantedKmh(distance, angle);
    const bool stopping = distance <= kArriveMeters;
    // S brakes a moving car but reverses a stopped one: below walking pace only the handbrake.
    const bool tooFast = speed > wanted + 5.0f || (stopping && speed > kStoppedKmh);
    const bool throttle = !stopping && speed < wanted - 2.0f;
    Hold(engine::KeyCode::W, throttle);
    Hold(engine::KeyCode::S, tooFast && speed > 5.0f);
    Hold(engine::KeyCode::Space, stopping || (tooFast && speed <= 5.0f));
    return throttle;
}

void DriveToBot::Reverse(float angle, float speed) {
    // Backing up, the nose swings the other way: steer away from the target to face it.
    Hold(engine::KeyCode::D, angle < 0.0f);
    Hold(engine::KeyCode::A, angle >= 0.0f);
    Hold(engine::KeyCode::W, false);
    Hold(engine::KeyCode::Space, false);
    Hold(engine::KeyCode::S, speed > -kReverseKmh);
}

}  // namespace app
