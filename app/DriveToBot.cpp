#include "app/DriveToBot.h"

#include <algorithm>
#include <cmath>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarControlsInput.h"

namespace app {

std::string DriveToBot::Locate(engine::Vector3& position) {
    car_ = nullptr;
    for (CarControlsInput* controls : session_.world().FindObjectsOfType<CarControlsInput>()) {
        if (!controls->isActiveAndEnabled() || !controls->useKeyboard) continue;
        if ((car_ = controls->controlledCar())) break;
    }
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

void DriveToBot::Steer(const engine::Vector3& position, const engine::Vector3& target) {
    const float angle = GroundAngle(car_->transform().forward(), position, target);
    const float distance = GroundDistance(position, target);
    Hold(engine::KeyCode::D, angle > kStraightEnough);
    Hold(engine::KeyCode::A, angle < -kStraightEnough);

    const float wanted = WantedKmh(distance, angle);
    const float speed = car_->forwardSpeed() * 3.6f;
    const bool stopping = distance <= kArriveMeters;
    // S brakes a moving car but reverses a stopped one: below walking pace only the handbrake.
    const bool tooFast = speed > wanted + 5.0f || (stopping && speed > kStoppedKmh);
    Hold(engine::KeyCode::W, !stopping && speed < wanted - 2.0f);
    Hold(engine::KeyCode::S, tooFast && speed > 5.0f);
    Hold(engine::KeyCode::Space, stopping || (tooFast && speed <= 5.0f));
}

}  // namespace app
