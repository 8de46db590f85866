/*
 * Keeps a line drawn from the origin to the target, through road waypoints where a chain is found.
 * Each LateUpdate clears the path, works it out again or just moves its first point, and
 * NeedsRepath chooses by comparing the live ends with those stored by the last Repath. The
 * waypoint graph is built on demand and reused between routes. Its node numbers can differ from
 * roadNetwork indices, so routes are translated through graphToNetwork_.
 */
#include "packages/navigation/MapPathDrawer.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/LineRenderer.h"

using engine::Vector3;

void MapPathDrawer::Awake() {
    // Looks for a line in the field first, then on this object, and adds one only when both fail.
    if (!line) line = GetComponent<engine::LineRenderer>();
    if (!line) line = &gameObject().AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = lineWidth;
    line->startColor = line->endColor = lineColor;
    line->SetPositionCount(0);
}

Vector3 MapPathDrawer::OriginPosition() const {
    return origin ? origin->position() : transform().position();
}

void MapPathDrawer::LateUpdate() {
    if (!target) {
        // The flag makes the clearing happen once rather than on every frame without a target.
        if (hasPath_) ClearPath();
        return;
    }
    if (NeedsRepath())
        Repath();
    else
        FollowOrigin();
}

bool MapPathDrawer::NeedsRepath() const {
    // Distances run from the ends of the last Repath, not from the last frame, so slow movement
    // adds up: at 1 unit a frame in a straight line and a repathDistance of 5, the sixth frame
    // triggers. The target must not be null here, which LateUpdate has checked.
    return !hasPath_ || target != pathTarget_ ||
           Vector3::Distance(OriginPosition(), pathOrigin_) > repathDistance ||
           Vector3::Distance(target->position(), pathTargetPosition_) > repathDistance;
}

void MapPathDrawer::Repath() {
    // Checked again because Repath can also be called directly, without LateUpdate's test.
    if (!target) {
        ClearPath();
        return;
    }
    pathTarget_ = target;
    pathOrigin_ = OriginPosition();
    pathTargetPosition_ = target->position();
    routeWaypoints_ = RoadRoute(pathOrigin_, pathTargetPosition_);
    path_.clear();
    path_.push_back(pathOrigin_);
    for (int index : routeWaypoints_) path_.push_back(roadNetwork[index]->position());
    path_.push_back(pathTargetPosition_);
    hasPath_ = true;
    Draw();
}

void MapPathDrawer::ClearPath() {
    hasPath_ = false;
    pathTarget_ = nullptr;
    path_.clear();
    routeWaypoints_.clear();
    if (line) line->SetPositionCount(0);
}

std::vector<int> MapPathDrawer::RoadRoute(Vector3 from, Vector3 to) {
    EnsureRoadGraph();
    const std::vector<int> nodes = graph_.FindRoute(graph_.Nearest(from), graph_.Nearest(to));
    std::vector<int> route;
    route.reserve(nodes.size());
    // For a network of A, an empty entry and B, graph nodes 0 and 1 stand for indices 0 and 2, so
    // the route 0, 1 becomes 0, 2.
    for (int node : nodes) route.push_back(graphToNetwork_[node]);
    return route;
}

void MapPathDrawer::RebuildRoadGraph() {
    // Dropping the flag forces new links even when size and link distance are unchanged, as when
    // waypoints have only moved.
    graphBuilt_ = false;
    EnsureRoadGraph();
    hasPath_ = false;  // the next frame routes over the new links
}

void MapPathDrawer::EnsureRoadGraph() {
    // Compares only the entry count and link distance; moving a waypoint or swapping one for
    // another goes unnoticed until RebuildRoadGraph is called.
    if (graphBuilt_ && graphNetworkSize_ == roadNetwork.size() &&
        graphLinkDistance_ == linkDistance)
        return;
    std::vector<Vector3> points;
    graphToNetwork_.clear();
    for (size_t i = 0; i < roadNetwork.size(); ++i) {
        if (!roadNetwork[i]) {
            engine::Log::Error("MapPathDrawer on '" + gameObject().Path() + "': roadNetwork[" +
                               std::to_string(i) + "] is empty; the route skips it");
            continue;
        }
        points.push_back(roadNetwork[i]->position());
        // Filled in step with points, so a graph node's number is also its position in this table.
        graphToNetwork_.push_back(static_cast<int>(i));
    }
    graph_ = WaypointGraph(std::move(points), linkDistance);
    graphBuilt_ = true;
    // Stores the full count, empty entries included, because that is what the check at the top
    // compares; points.size() would force a rebuild on each route whenever an entry is empty.
    graphNetworkSize_ = roadNetwork.size();
    graphLinkDistance_ = linkDistance;
}

void MapPathDrawer::Draw() {
    if (!line) return;
    line->SetPositionCount(static_cast<int>(path_.size()));
    for (size_t i = 0; i < path_.size(); ++i)
        line->SetPosition(static_cast<int>(i), path_[i] + Vector3{0.0f, lineHeight, 0.0f});
}

void MapPathDrawer::FollowOrigin() {
    if (path_.empty()) return;
    // pathOrigin_ is left alone so that NeedsRepath still measures from where the route was worked
    // out.
    path_.front() = OriginPosition();
    if (line && line->positionCount() > 0)
        line->SetPosition(0, path_.front() + Vector3{0.0f, lineHeight, 0.0f});
}

// The settings and four calls are bound by name; the graph and the current path are not.
HT_REFLECT(MapPathDrawer, engine::Component) {
    type.Field("origin", &MapPathDrawer::origin);
    type.Field("target", &MapPathDrawer::target);
    type.Field("roadNetwork", &MapPathDrawer::roadNetwork);
    type.Field("linkDistance", &MapPathDrawer::linkDistance);
    type.Field("repathDistance", &MapPathDrawer::repathDistance);
    type.Field("lineHeight", &MapPathDrawer::lineHeight);
    type.Field("lineWidth", &MapPathDrawer::lineWidth);
    type.Field("lineColor", &MapPathDrawer::lineColor);
    type.Field("line", &MapPathDrawer::line);
    type.Method("SetTarget", &MapPathDrawer::SetTarget);
    type.Method("Repath", &MapPathDrawer::Repath);
    type.Method("ClearPath", &MapPathDrawer::ClearPath);
    type.Method("RebuildRoadGraph", &MapPathDrawer::RebuildRoadGraph);
}
