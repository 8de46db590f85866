#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "packages/navigation/WaypointGraph.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

// The route drawn on the map: a line (its LineRenderer, lifted lineHeight above the ground so
// the minimap camera sees it over the road) from `origin` (null: this object, which the game
// keeps on the player) to `target`. With a road network (waypoints linked to each other within
// linkDistance) it runs along the shortest chain of waypoints between the ones nearest each
// end; without one, or with no chain joining them, it is a straight line. The route is worked
// out again when the target changes or either end has moved more than repathDistance; the
// line's first point follows the origin every frame. No target clears the line.
class MapPathDrawer : public engine::Component {
  public:
    engine::Transform* origin = nullptr;
    engine::Transform* target = nullptr;
    std::vector<engine::Transform*> roadNetwork;
    float linkDistance = 60.0f;
    float repathDistance = 5.0f;
    float lineHeight = 1.0f;
    float lineWidth = 4.0f;
    engine::Color lineColor{0.2f, 0.6f, 1.0f, 1.0f};
    engine::LineRenderer* line = nullptr;  // null: this object's, added if missing

    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    void Repath();
    void ClearPath();
    // Links the road network again (after its waypoints were moved, added or removed).
    void RebuildRoadGraph();

    bool hasPath() const { return hasPath_; }
    // The route's points: origin, waypoints, target (ground positions, before lifting).
    const std::vector<engine::Vector3>& path() const { return path_; }
    // Indices into roadNetwork of the waypoints the route runs through, in order.
    const std::vector<int>& routeWaypoints() const { return routeWaypoints_; }

    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Vector3 OriginPosition() const;
    bool NeedsRepath() const;
    std::vector<int> RoadRoute(engine::Vector3 from, engine::Vector3 to);
    void EnsureRoadGraph();
    void Draw();
    void FollowOrigin();

    WaypointGraph graph_;
    std::vector<int> graphToNetwork_;  // graph node -> roadNetwork index
    bool graphBuilt_ = false;
    size_t graphNetworkSize_ = 0;
    float graphLinkDistance_ = 0.0f;

    bool hasPath_ = false;
    const engine::Transform* pathTarget_ = nullptr;
    engine::Vector3 pathOrigin_;
    engine::Vector3 pathTargetPosition_;
    std::vector<engine::Vector3> path_;
    std::vector<int> routeWaypoints_;
};
