#pragma once

class TrafficLane;

// One waypoint of a lane: where traffic spawns and where a car joins its lane.
struct LanePoint {
    TrafficLane* lane = nullptr;
    int index = -1;

    bool valid() const { return lane != nullptr && index >= 0; }
};
