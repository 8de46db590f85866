#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine
class CarController;

// Drives a car along waypoints: steers at the next one, holds targetSpeed, slows to
// cornerSpeed for sharp turns (when the next waypoint lies far off the nose, or when the
// route bends sharply at the waypoint ahead), and moves on within reachRadius. At the last
// waypoint it stops, or starts over when it loops. While enabled the car takes no input from
// the player (externalController).
class CarAIDriver : public engine::Component {
  public:
    CarController* car = nullptr;  // the controller on this object unless set
    std::vector<engine::Transform*> waypoints;
    float targetSpeed = 50.0f;      // km/h
    float cornerSpeed = 20.0f;      // km/h
    float sharpTurnAngle = 35.0f;   // degrees
    float brakingDistance = 25.0f;  // m before a sharp bend where slowing starts
    float reachRadius = 4.0f;       // m
    bool loop = false;

    int currentWaypoint() const { return current_; }
    bool finished() const { return finished_; }
    void Restart();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    bool AdvancePast(const engine::Transform& carPose);
    float WantedSpeed(const engine::Transform& carPose, float headingError) const;
    void HoldSpeed(float wantedKmh, float steer);

    int current_ = 0;
    bool finished_ = false;
};
