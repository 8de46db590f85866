#pragma once

#include <optional>

#include "app/KeyBot.h"

class CarController;

namespace app {

// `drive-to PATH [SECONDS]`: drives the car the player is in to a stop within kArriveMeters
// of an object, with the keys a driver uses: A and D steer, W throttles, S brakes and Space
// holds the handbrake. It slows down in time for the stop and for sharp turns, backs up to
// turn towards a target too close beside or behind it, and when something blocks its way.
// Down a road it keeps to its right-hand lane (LaneKeeper) until it is near the target.
class DriveToBot final : public KeyBot {
  public:
    static constexpr float kArriveMeters = 5.0f;
    static constexpr float kStoppedKmh = 2.0f;
    static constexpr float kCruiseKmh = 50.0f;
    static constexpr float kTurnKmh = 15.0f;        // for a target more than kSharpTurn off
    static constexpr float kSharpTurn = 45.0f;      // degrees
    static constexpr float kStraightEnough = 3.0f;  // degrees either side that need no steering
    // The same while keeping a lane, where it steers ahead of its own turning (see below).
    static constexpr float kLaneStraightEnough = 1.0f;
    // What it counts on to stop: a gentle 3 m/s², well inside what brakes give.
    static constexpr float kPlannedDeceleration = 3.0f;
    // A little wider than the cars' tightest turn: a target inside this circle beside the car
    // cannot be reached going forward, so the bot backs up first.
    static constexpr float kTurnRadius = 7.0f;
    static constexpr float kReverseKmh = 10.0f;
    // Throttle held this long without moving means something is in the way: back up a bit.
    static constexpr float kStuckSeconds = 1.5f;
    static constexpr float kBackUpSeconds = 1.5f;
    // Keeping its lane it looks this far ahead at its own turning: about the time the wheels
    // take to come back straight and the car to stop turning.
    static constexpr float kSteerLeadSeconds = 0.2f;

    explicit DriveToBot(HeadlessSession& session) : KeyBot(session, "drive-to") {}

  private:
    std::string Locate(engine::Vector3& position) override;
    bool Arrived(float distance) const override;
    void Steer(const engine::Vector3& position, const engine::Vector3& target) override;
    // The speed to drive at this far from the stop, km/h.
    static float WantedKmh(float distance, float angle);
    // How far the target lies outside the circle the car drives on at full lock towards it.
    static float OutsideTurn(float distance, float angle);
    // Degrees a second the car turns to the right, from its heading a frame ago.
    float TurnRate(const engine::Vector3& forward, float dt);
    // Whether it holds the throttle; within `straightEnough` degrees it does not steer.
    bool Forward(float angle, float straightEnough, float distance, float speed);
    void Reverse(float angle, float speed);

    CarController* car_ = nullptr;
    bool reversing_ = false;
    float stuckFor_ = 0.0f;
    float backUpFor_ = 0.0f;
    std::optional<engine::Vector3> lastForward_;
};

}  // namespace app
