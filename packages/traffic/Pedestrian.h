#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "packages/traffic/LanePoint.h"
#include "packages/traffic/PedestrianState.h"

namespace engine {
class Rigidbody;
}  // namespace engine
class RoadNetwork;
class TrafficLane;

// A walker on a sidewalk lane: a kinematic Rigidbody (with its capsule) on this object,
// walking from waypoint to waypoint at walkSpeed, now and then pausing at one, and turning
// round at the ends of an open lane. A body moving faster than knockSpeed against it knocks
// it down: walking stops, the body turns dynamic so it falls, and onRagdollRequested tells
// the game's ragdoll once. After downTime it gets up and walks on from the nearest waypoint,
// or, unless recoverWhenDown, deactivates (a spawner then takes it back).
class Pedestrian : public engine::Component {
  public:
    TrafficLane* lane = nullptr;
    RoadNetwork* network = nullptr;  // for joining the nearest lane when none is set
    float walkSpeed = 1.4f;          // m/s
    float standHeight = 1.0f;        // m from a waypoint up to the body's origin
    float reachRadius = 0.3f;        // m
    float pauseChance = 0.25f;       // at each waypoint
    float minPause = 1.0f;           // s
    float maxPause = 3.0f;           // s
    float knockSpeed = 4.0f;         // m/s of the other body against this one
    float downTime = 5.0f;           // s
    bool recoverWhenDown = true;

    std::function<void(Pedestrian&)> onRagdollRequested;

    // Stands at a lane point and walks on along the lane.
    void PlaceAt(LanePoint point);
    void Knock(engine::Vector3 impactVelocity);

    PedestrianState state() const { return state_; }
    bool knocked() const { return state_ == PedestrianState::Knocked; }
    int targetIndex() const { return target_; }
    bool walkingForward() const { return forward_; }
    int knockCount() const { return knockCount_; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void Walk(float dt);
    void ArriveAtTarget();
    void StandUp();
    bool JoinNearest();

    engine::Rigidbody* body_ = nullptr;
    PedestrianState state_ = PedestrianState::Walking;
    int target_ = -1;
    bool forward_ = true;
    float timeLeft_ = 0.0f;  // of a pause, or of lying down
    int knockCount_ = 0;
};
