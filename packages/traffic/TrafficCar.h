#pragma once

#include "engine/core/Component.h"
#include "packages/traffic/LanePoint.h"

namespace engine {
class Transform;
}  // namespace engine
class CarAIDriver;
class CarController;
class RoadNetwork;
class TrafficLane;

// A car of the road traffic: drives its lane through the vehicle package's CarAIDriver (added
// when the object has none), keeps a gap to the car ahead on its lane, brakes for anything in
// front of it (a sphere cast) and waits while blocked. While it drives it sets the car's
// stabiliser bars to its own anti-roll forces; the car's own come back when it stops driving.
//
// The object is tagged "TrafficCar". When the player takes the car (SetPlayerControlled, or
// the game disabling this component), the AI lets go of the controls and the lane; handed
// back, the car joins the nearest lane of `network` and drives on, switching its controller
// back on if the game had switched it off.
class TrafficCar : public engine::Component {
  public:
    static constexpr const char* kTag = "TrafficCar";

    CarController* car = nullptr;  // the controller on this object unless set
    RoadNetwork* network = nullptr;
    float cruiseSpeed = 40.0f;  // km/h, at most the lane's speed limit
    float cornerSpeed = 15.0f;  // km/h
    // Clear road in front of the bumper (m): full speed beyond slowGap, a stop below stopGap.
    float slowGap = 15.0f;
    float stopGap = 3.0f;
    float resumeMargin = 2.0f;  // m more than stopGap before a waiting car moves off
    float frontOffset = 2.2f;   // m from the car's origin to its front bumper
    float sensorRadius = 0.5f;
    float sensorHeight = 0.2f;                // m above the car's origin
    int obstacleMask = ~0;                    // layers the sensor sees
    float antiRollFrontHorizontal = 9000.0f;  // N, while the AI drives
    float antiRollRearHorizontal = 9000.0f;   // N

    // Puts the car at a lane point, facing along the lane, `height` above it, and joins there.
    void PlaceAt(LanePoint point, float height);
    // Drives on along `lane` towards waypoint `target`.
    void Join(TrafficLane& lane, int target);
    // Joins `network` (or the field) at the waypoint nearest ahead of the car; false without one.
    bool JoinNearest();

    // Holds the car still until Resume (e.g. for a cut-scene); the lane stays taken.
    void Stop();
    void Resume();
    void SetPlayerControlled(bool playerControlled);

    // --- readings ---
    bool playerControlled() const { return playerControlled_; }
    bool stopped() const { return stopRequested_; }
    bool waiting() const { return waiting_; }  // held for the road ahead
    bool driving() const;                      // the AI has the car
    TrafficLane* lane() const { return lane_; }
    int targetIndex() const;  // the lane waypoint being driven at; -1 off lane
    float clearAhead() const { return clearAhead_; }  // m, as last sensed
    CarAIDriver* driver() const { return driver_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    void Engage();
    void Release();
    void RouteDriver(int targetIndex);
    void FollowNextLane();
    float LaneGapAhead() const;
    float SensorGapAhead() const;
    float DistanceAlong() const;
    void Cruise(float clear);
    void Hold();

    CarAIDriver* driver_ = nullptr;
    TrafficLane* lane_ = nullptr;
    int routeStart_ = 0;  // lane index of the driver's first waypoint
    int joinTarget_ = 0;  // where the route starts when the car next engages
    bool activeNow_ = false;
    bool engaged_ = false;
    bool playerControlled_ = false;
    bool stopRequested_ = false;
    bool waiting_ = false;
    float clearAhead_ = 0.0f;
    float ownAntiRollFront_ = 0.0f;
    float ownAntiRollRear_ = 0.0f;
};
