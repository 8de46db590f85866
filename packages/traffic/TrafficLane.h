#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine
class TrafficCar;

// One lane of road (or sidewalk): waypoints in driving order. Unless set in the scene, the
// waypoints are the object's children, in order. A looped lane runs on from its last point to
// its first (a lap round a block); an open lane hands over to nextLane at its end, or ends.
//
// The lane also keeps the cars driving on it with how far along they are, so that a car can
// find the one ahead of it without a physics query.
class TrafficLane : public engine::Component {
  public:
    std::vector<engine::Transform*> waypoints;
    bool loop = true;
    float speedLimit = 40.0f;  // km/h
    TrafficLane* nextLane = nullptr;

    int pointCount() const { return static_cast<int>(waypoints.size()); }
    engine::Vector3 PointPosition(int index) const;
    // The point after `index`: wraps on a loop; -1 past the end of an open lane.
    int NextIndex(int index) const;
    int PreviousIndex(int index) const;
    int NearestIndex(engine::Vector3 position) const;
    // Metres along the lane from its first point to `position`, taken on the segment that
    // ends at point `towardIndex`.
    float DistanceAlong(engine::Vector3 position, int towardIndex) const;
    float length() const { return length_; }

    // --- occupancy: who drives here and how far along ---
    void Enter(const TrafficCar* car, float distanceAlong);
    void Move(const TrafficCar* car, float distanceAlong);
    void Leave(const TrafficCar* car);
    // Metres along the lane from `distanceAlong` to the nearest occupant ahead of it (other
    // than `self`), wrapping on a loop; infinity when nobody is ahead.
    float GapAhead(const TrafficCar* self, float distanceAlong) const;
    int occupantCount() const { return static_cast<int>(occupants_.size()); }

    // Takes the children as waypoints when none are set, and measures the lane. Called on
    // Awake; call again after editing the waypoints.
    void Rebuild();

    void Awake() override;

  private:
    struct Occupant {
        const TrafficCar* car;
        float distanceAlong;
    };

    std::vector<float> cumulative_;  // metres from point 0 to each point
    float length_ = 0.0f;            // one lap on a loop, first to last point otherwise
    std::vector<Occupant> occupants_;
};
