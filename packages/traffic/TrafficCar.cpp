/*
 * Drives a car along lanes by feeding waypoints and speeds to a CarAIDriver. Engage and Release
 * bracket the time the AI has the car: between them the car is listed as an occupant of lane_, and
 * its anti-roll values are replaced by the traffic ones. Each physics step moves on to the next
 * lane if the route is done, updates the car's place on the lane, measures the clear road and then
 * either cruises or holds. Joining a lane while not engaged just records where to start.
 */
#include "packages/traffic/TrafficCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/vehicle/CarAIDriver.h"
#include "packages/vehicle/CarController.h"

using engine::Mathf;
using engine::Vector3;

namespace {

constexpr float kHoldBrakeSpeed = 1.0f;    // m/s: slower than this the handbrake holds the car
// A normal with y = 0.7 leans about 45 degrees from upright.
constexpr float kGroundNormalY = 0.7f;     // sensor hits facing up this much are the road
constexpr float kSensorClearance = 0.05f;  // m between the bumper and the sensor sphere

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void TrafficCar::Awake() {
    gameObject().SetTag(kTag);
    if (!car) car = GetComponent<CarController>();
    driver_ = GetComponent<CarAIDriver>();
    if (!driver_) driver_ = &gameObject().AddComponent<CarAIDriver>();
    driver_->car = car;
    // Only while this car drives its lane.
    driver_->SetEnabled(false);
}

// A car given its lane beforehand, for example by PlaceAt while inactive, starts on that lane;
// only one without a lane looks for the nearest.
void TrafficCar::OnEnable() {
    activeNow_ = true;
    if (!lane_ && network)
        JoinNearest();
    else
        Engage();
}

void TrafficCar::OnDisable() {
    Release();
    activeNow_ = false;
}

bool TrafficCar::driving() const {
    return engaged_;
}

// The driver counts from the start of its own list, so routeStart_ is added back. On a 5-point
// lane with start 3 and driver waypoint 4 the sum is 7: a loop gives 2, an open lane stops at 4.
int TrafficCar::targetIndex() const {
    if (!lane_) return -1;
    if (!engaged_ || !driver_) return joinTarget_;
    int count = lane_->pointCount();
    if (count == 0) return -1;
    int index = routeStart_ + driver_->currentWaypoint();
    return lane_->loop ? index % count : Mathf::Min(index, count - 1);
}

void TrafficCar::PlaceAt(LanePoint point, float height) {
    if (!point.valid()) return;
    TrafficLane& lane = *point.lane;
    Vector3 here = lane.PointPosition(point.index);
    // The car faces its next point; at the end of an open lane it keeps the direction of the last
    // segment, and on a single-point lane it faces world forward.
    int next = lane.NextIndex(point.index);
    int previous = lane.PreviousIndex(point.index);
    Vector3 heading = Vector3::Forward();
    if (next >= 0)
        heading = Flat(lane.PointPosition(next) - here);
    else if (previous >= 0)
        heading = Flat(here - lane.PointPosition(previous));
    transform().SetPositionAndRotation(here + Vector3::Up() * height,
                                       engine::Quaternion::LookRotation(heading));
    // Aims at the following point, since the car already stands on this one.
    Join(lane, next >= 0 ? next : point.index);
}

void TrafficCar::Join(TrafficLane& lane, int target) {
    // Must come before lane_ changes, or the old lane would keep listing this car.
    if (engaged_) lane_->Leave(this);
    lane_ = &lane;
    joinTarget_ = target;
    if (engaged_) {
        // The route comes before Enter because DistanceAlong works from the target index, which
        // depends on the new route.
        RouteDriver(target);
        lane_->Enter(this, DistanceAlong());
    } else {
        Engage();
    }
}

bool TrafficCar::JoinNearest() {
    if (!network) return false;
    LanePoint nearest = network->NearestPoint(transform().position());
    if (!nearest.valid()) return false;
    int target = nearest.index;
    Vector3 toPoint = Flat(nearest.lane->PointPosition(target) - transform().position());
    int next = nearest.lane->NextIndex(target);
    // A negative dot product means the nearest point lies behind the car, so it aims one further.
    // At the end of an open lane there is none, and the point behind stays the target.
    if (Vector3::Dot(toPoint, transform().forward()) < 0.0f && next >= 0) target = next;
    Join(*nearest.lane, target);
    return true;
}

void TrafficCar::Stop() {
    stopRequested_ = true;
}

void TrafficCar::Resume() {
    stopRequested_ = false;
}

void TrafficCar::SetPlayerControlled(bool playerControlled) {
    if (playerControlled == playerControlled_) return;
    playerControlled_ = playerControlled;
    if (playerControlled_) {
        // Hands the car over with its lane and target remembered, which the Engage below falls
        // back on when no nearest lane is found.
        Release();
    } else if (!JoinNearest()) {
        Engage();
    }
}

void TrafficCar::Engage() {
    // The engaged_ test also protects the saved anti-roll values: a second pass would store the
    // traffic values as the car's own.
    if (engaged_ || !activeNow_ || playerControlled_ || !lane_ || !car || !driver_) return;
    engaged_ = true;
    // The game switches the controller off when the player leaves a car; traffic drives
    // through it.
    if (!car->enabled()) car->SetEnabled(true);
    ownAntiRollFront_ = car->antiRollFrontHorizontal;
    ownAntiRollRear_ = car->antiRollRearHorizontal;
    car->antiRollFrontHorizontal = antiRollFrontHorizontal;
    car->antiRollRearHorizontal = antiRollRearHorizontal;
    RouteDriver(joinTarget_);
    lane_->Enter(this, DistanceAlong());
    driver_->SetEnabled(true);
    car->externalController = true;
}

void TrafficCar::Release() {
    if (!engaged_) return;
    // Read while engaged_ is still true; afterwards targetIndex would just return the old
    // joinTarget_.
    joinTarget_ = targetIndex();  // where to pick up again
    engaged_ = false;
    waiting_ = false;
    lane_->Leave(this);
    driver_->SetEnabled(false);
    car->antiRollFrontHorizontal = ownAntiRollFront_;
    car->antiRollRearHorizontal = ownAntiRollRear_;
    // Zeroes the inputs so that the last command of the AI does not linger after the hand-over.
    car->SetInputs(0.0f, 0.0f, 0.0f, false);
    car->externalController = false;
}

void TrafficCar::RouteDriver(int target) {
    // The driver starts at its first waypoint, so its list starts at the target.
    std::vector<engine::Transform*>& route = driver_->waypoints;
    route.clear();
    int count = lane_->pointCount();
    // On a 5-point lane a target of 7 becomes 4 and -1 becomes 0; an empty lane gives 0 and an
    // empty route.
    target = Mathf::Clamp(target, 0, Mathf::Max(count - 1, 0));
    if (lane_->loop) {
        // Four points with target 2 give the order 2, 3, 0, 1, so a loop is listed whole from any
        // start.
        for (int k = 0; k < count; ++k) route.push_back(lane_->waypoints[(target + k) % count]);
    } else {
        for (int i = target; i < count; ++i) route.push_back(lane_->waypoints[i]);
    }
    driver_->loop = lane_->loop;
    driver_->Restart();
    routeStart_ = target;
}

void TrafficCar::FollowNextLane() {
    TrafficLane* next = lane_->nextLane;
    // Leaves the driver finished, which FixedUpdate checks again in order to hold the car at the
    // lane's end.
    if (!next || next->pointCount() == 0) return;
    lane_->Leave(this);
    lane_ = next;
    RouteDriver(0);
    lane_->Enter(this, DistanceAlong());
}

float TrafficCar::DistanceAlong() const {
    return lane_->DistanceAlong(transform().position(), targetIndex());
}

// Centres 20 m apart with a frontOffset of 2.2 leave 15.6 m. With nobody ahead the result stays
// infinite.
float TrafficCar::LaneGapAhead() const {
    float centres = lane_->GapAhead(this, DistanceAlong());
    // Same-sized cars: centre to centre less one car length is bumper to bumper.
    return centres - 2.0f * frontOffset;
}

float TrafficCar::SensorGapAhead() const {
    const engine::Transform& pose = transform();
    Vector3 forward = pose.forward();
    // With the default sizes the sphere's centre starts 2.75 m ahead of the car's origin, so its
    // rear edge is just beyond the bumper.
    Vector3 origin = pose.position() + pose.up() * sensorHeight +
                     forward * (frontOffset + sensorRadius + kSensorClearance);
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(origin, sensorRadius, forward, hit, slowGap, obstacleMask,
                                     engine::QueryTriggerInteraction::Ignore))
        return Mathf::Infinity;
    if (hit.normal.y > kGroundNormalY) return Mathf::Infinity;
    // The first test matters: without it, an obstacle with no rigidbody would match a car whose
    // body is null and be ignored.
    if (hit.rigidbody && hit.rigidbody == car->body()) return Mathf::Infinity;
    return hit.distance + kSensorClearance;
}

void TrafficCar::FixedUpdate() {
    if (!engaged_) return;
    if (driver_->finished()) FollowNextLane();
    if (driver_->finished()) {
        Hold();
        return;
    }
    // This car's own gap does not need the entry, but the cars behind measure theirs against it.
    lane_->Move(this, DistanceAlong());
    clearAhead_ = Mathf::Min(LaneGapAhead(), SensorGapAhead());
    // With the defaults a car stops below 3 m and moves off again at 5 m; in between it keeps its
    // state, so it does not flicker between the two.
    float needed = waiting_ ? stopGap + resumeMargin : stopGap;
    waiting_ = clearAhead_ < needed;
    if (stopRequested_ || waiting_)
        Hold();
    else
        Cruise(clearAhead_);
}

void TrafficCar::Cruise(float clear) {
    if (!driver_->enabled()) driver_->SetEnabled(true);
    car->externalController = true;
    float limit = Mathf::Min(cruiseSpeed, lane_->speedLimit);
    // Scales speed linearly: 9 m clear with gaps of 3 and 15 gives 6 / 12, so 40 km/h becomes 20.
    // The 0.1 keeps equal gaps from dividing by zero.
    float room = Mathf::Clamp01((clear - stopGap) / Mathf::Max(slowGap - stopGap, 0.1f));
    driver_->targetSpeed = limit * room;
    // Capped so that a car closing on an obstacle does not take a corner faster than its reduced
    // target speed.
    driver_->cornerSpeed = Mathf::Min(cornerSpeed, driver_->targetSpeed);
}

// The driver is switched off before the inputs are set, so that it does not drive against them. A
// car rolling backwards has a speed below the limit too and gets the handbrake.
void TrafficCar::Hold() {
    if (driver_->enabled()) driver_->SetEnabled(false);  // lets go of the inputs
    car->externalController = true;
    if (car->forwardSpeed() > kHoldBrakeSpeed)
        car->SetInputs(0.0f, 1.0f, 0.0f, false);
    else
        car->SetInputs(0.0f, 0.0f, 0.0f, true);
}

HT_REFLECT(TrafficCar, engine::Component) {
    type.Field("car", &TrafficCar::car);
    type.Field("network", &TrafficCar::network);
    type.Field("cruiseSpeed", &TrafficCar::cruiseSpeed);
    type.Field("cornerSpeed", &TrafficCar::cornerSpeed);
    type.Field("slowGap", &TrafficCar::slowGap);
    type.Field("stopGap", &TrafficCar::stopGap);
    type.Field("resumeMargin", &TrafficCar::resumeMargin);
    type.Field("frontOffset", &TrafficCar::frontOffset);
    type.Field("sensorRadius", &TrafficCar::sensorRadius);
    type.Field("sensorHeight", &TrafficCar::sensorHeight);
    type.Field("obstacleMask", &TrafficCar::obstacleMask);
    type.Field("antiRollFrontHorizontal", &TrafficCar::antiRollFrontHorizontal);
    type.Field("antiRollRearHorizontal", &TrafficCar::antiRollRearHorizontal);
    type.Method("Stop", &TrafficCar::Stop);
    type.Method("Resume", &TrafficCar::Resume);
    type.Method("SetPlayerControlled", &TrafficCar::SetPlayerControlled);
}
