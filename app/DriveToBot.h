#pragma once

#include "app/KeyBot.h"

class CarController;

namespace app {

// `drive-to PATH [SECONDS]`: drives the car the player is in to a stop within kArriveMeters
// of an object, with the keys a driver uses: A and D steer, W throttles, S brakes and Space
// holds the handbrake. It slows down in time for the stop and for sharp turns.
class DriveToBot final : public KeyBot {
  public:
    static constexpr float kArriveMeters = 5.0f;
    static constexpr float kStoppedKmh = 2.0f;
    static constexpr float kCruiseKmh = 50.0f;
    static constexpr float kTurnKmh = 15.0f;        // for a target more than kSharpTurn off
    static constexpr float kSharpTurn = 45.0f;      // degrees
    static constexpr float kStraightEnough = 3.0f;  // degrees either side that need no steering
    // What it counts on to stop: a gentle 3 m/s², well inside what brakes give.
    static constexpr float kPlannedDeceleration = 3.0f;

    explicit DriveToBot(HeadlessSession& session) : KeyBot(session, "drive-to") {}

  private:
    std::string Locate(engine::Vector3& position) override;
    bool Arrived(float distance) const override;
    void Steer(const engine::Vector3& position, const engine::Vector3& target) override;
    // The speed to drive at this far from the stop, km/h.
    static float WantedKmh(float distance, float angle);

    CarController* car_ = nullptr;
};

}  // namespace app
