#pragma once

#include <vector>

#include "engine/math/Vector3.h"

// Road waypoints linked to every other waypoint within `linkDistance`, searched for the
// shortest route with A* (straight-line distance as the estimate, so routes are optimal).
class WaypointGraph {
  public:
    WaypointGraph() = default;
    WaypointGraph(std::vector<engine::Vector3> points, float linkDistance);

    int size() const { return static_cast<int>(points_.size()); }
    engine::Vector3 point(int index) const { return points_[index]; }
    const std::vector<int>& links(int index) const { return links_[index]; }
    // The waypoint closest to `position`; -1 when there are none.
    int Nearest(engine::Vector3 position) const;
    // Waypoint indices from `from` to `to`, both included; empty when no route joins them.
    std::vector<int> FindRoute(int from, int to) const;

  private:
    std::vector<int> Unwind(const std::vector<int>& cameFrom, int to) const;

    std::vector<engine::Vector3> points_;
    std::vector<std::vector<int>> links_;
};
