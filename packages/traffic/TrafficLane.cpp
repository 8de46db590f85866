/*
 * Models a lane as an ordered list of waypoints with running distances, and keeps the cars on it
 * as occupants, each with a distance from the lane's start. Rebuild must run before distances are
 * asked for and again after waypoints change, since DistanceAlong and GapAhead use the stored
 * lengths. A car enters, reports its distance as it moves, and leaves; GapAhead compares those
 * reports.
 */
#include "packages/traffic/TrafficLane.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"

using engine::Mathf;
using engine::Vector3;

namespace {

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void TrafficLane::Awake() {
    Rebuild();
}

void TrafficLane::Rebuild() {
    // Children are used only while the list is empty, so a later Rebuild keeps the existing list
    // and just measures it again.
    if (waypoints.empty())
        for (engine::GameObject* child : gameObject().children())
            waypoints.push_back(&child->transform());
    std::erase(waypoints, nullptr);
    cumulative_.assign(waypoints.size(), 0.0f);
    for (size_t i = 1; i < waypoints.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] +
                         Vector3::Distance(waypoints[i - 1]->position(), waypoints[i]->position());
    // Four corners of a 10 m square give 0, 10, 20, 30: length 30 when open, 40 as a loop with the
    // closing side.
    length_ = cumulative_.empty() ? 0.0f : cumulative_.back();
    if (loop && waypoints.size() > 1)
        length_ += Vector3::Distance(waypoints.back()->position(), waypoints.front()->position());
}

Vector3 TrafficLane::PointPosition(int index) const {
    return waypoints[static_cast<size_t>(index)]->position();
}

// A loop wraps from its last point to 0; -1 marks the end of an open lane.
int TrafficLane::NextIndex(int index) const {
    if (index + 1 < pointCount()) return index + 1;
    return loop && pointCount() > 0 ? 0 : -1;
}

int TrafficLane::PreviousIndex(int index) const {
    if (index > 0) return index - 1;
    return loop && pointCount() > 0 ? pointCount() - 1 : -1;
}

int TrafficLane::NearestIndex(Vector3 position) const {
    int best = -1;
    float bestDistance = Mathf::Infinity;
    for (int i = 0; i < pointCount(); ++i) {
        // Squared distances order the same way as real ones and save a square root per point.
        float d = Flat(PointPosition(i) - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Projects the position onto the segment that leads to towardIndex, so the right target matters as
// much as the position. On the looped square, heading for point 0 and 4 m past point 3 gives 30 +
// 4 = 34. Before the first point of an open lane the result is 0.
float TrafficLane::DistanceAlong(Vector3 position, int towardIndex) const {
    if (towardIndex < 0 || towardIndex >= pointCount()) return length_;
    int from = PreviousIndex(towardIndex);
    if (from < 0) return 0.0f;
    Vector3 start = PointPosition(from);
    Vector3 segment = Flat(PointPosition(towardIndex) - start);
    float segmentLength = segment.magnitude();
    float along = 0.0f;
    // Two waypoints at the same spot have no direction to project on, and dividing by their length
    // would fail.
    if (segmentLength > Mathf::Epsilon)
        along = Mathf::Clamp(Vector3::Dot(Flat(position - start), segment) / segmentLength, 0.0f,
                             segmentLength);
    return cumulative_[static_cast<size_t>(from)] + along;
}

void TrafficLane::Enter(const TrafficCar* car, float distanceAlong) {
    // Leaving first keeps a car from being listed twice if it enters again.
    Leave(car);
    occupants_.push_back({car, distanceAlong});
}

void TrafficLane::Move(const TrafficCar* car, float distanceAlong) {
    for (Occupant& o : occupants_)
        if (o.car == car) o.distanceAlong = distanceAlong;
}

void TrafficLane::Leave(const TrafficCar* car) {
    std::erase_if(occupants_, [car](const Occupant& o) { return o.car == car; });
}

float TrafficLane::GapAhead(const TrafficCar* self, float distanceAlong) const {
    float best = Mathf::Infinity;
    for (const Occupant& o : occupants_) {
        if (o.car == self) continue;
        float gap = o.distanceAlong - distanceAlong;
        // On a 40 m loop, a car at 35 sees one at 3 as 3 - 35 + 40 = 8 m ahead. On an open lane
        // negative gaps are cars behind and are skipped.
        if (gap < 0.0f && loop) gap += length_;
        if (gap >= 0.0f) best = Mathf::Min(best, gap);
    }
    return best;
}

HT_REFLECT(TrafficLane, engine::Component) {
    type.Field("waypoints", &TrafficLane::waypoints);
    type.Field("loop", &TrafficLane::loop);
    type.Field("speedLimit", &TrafficLane::speedLimit);
    type.Field("nextLane", &TrafficLane::nextLane);
    type.Method("Rebuild", &TrafficLane::Rebuild);
}
