/*
 * Moves a body along a lane's waypoints on the fixed step and switches between walking, pausing
 * and lying knocked down. FixedUpdate acts on the state: Walk steps toward target_ and calls
 * ArriveAtTarget, which picks the next waypoint and may start a pause, while Knock leaves the body
 * to physics until timeLeft_ runs out. The body is kinematic except while knocked, so code that
 * enters or leaves that state must switch isKinematic too.
 */
#include "packages/traffic/Pedestrian.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/reflection/Reflect.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficLane.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kToppleSpin = 4.0f;  // rad/s about the axis across the hit

// Drops the height, so headings and distances are measured on the ground plane.
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void Pedestrian::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_) body_ = &gameObject().AddComponent<engine::Rigidbody>();
    body_->isKinematic = true;
}

void Pedestrian::OnEnable() {
    // A walker deactivated while down is still Knocked when it is enabled again, so it has to be
    // stood up here.
    if (state_ == PedestrianState::Knocked) StandUp();
    if (!lane || target_ < 0) JoinNearest();
}

void Pedestrian::PlaceAt(LanePoint point) {
    if (!point.valid()) return;
    lane = point.lane;
    // The target is the very point it stands on, so the first Walk step counts as an arrival and
    // picks the next one.
    target_ = point.index;
    forward_ = true;
    state_ = PedestrianState::Walking;
    Vector3 here = lane->PointPosition(target_);
    // At the end of an open lane there is no next point; the heading stays zero and the identity
    // rotation is used, as a zero vector gives no direction to look in.
    int next = lane->NextIndex(target_);
    Vector3 heading = next >= 0 ? Flat(lane->PointPosition(next) - here) : Vector3::Zero();
    transform().SetPositionAndRotation(here + Vector3::Up() * standHeight,
                                       heading.sqrMagnitude() > Mathf::Epsilon
                                           ? Quaternion::LookRotation(heading)
                                           : Quaternion::Identity());
    // The body is still null if this runs before Awake, which makes it kinematic itself.
    if (body_) body_->isKinematic = true;
}

// A lane that has points is kept even if another one is closer; the network is asked only
// otherwise. On failure lane and target_ stay as they were.
bool Pedestrian::JoinNearest() {
    if (lane && lane->pointCount() > 0) {
        target_ = lane->NearestIndex(transform().position());
        return true;
    }
    if (!network) return false;
    LanePoint nearest = network->NearestPoint(transform().position());
    if (!nearest.valid()) return false;
    lane = nearest.lane;
    target_ = nearest.index;
    return true;
}

void Pedestrian::FixedUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    switch (state_) {
        case PedestrianState::Walking:
            Walk(dt);
            break;
        case PedestrianState::Idle:
            timeLeft_ -= dt;
            if (timeLeft_ <= 0.0f) state_ = PedestrianState::Walking;
            break;
        case PedestrianState::Knocked:
            timeLeft_ -= dt;
            if (timeLeft_ > 0.0f) break;
            if (recoverWhenDown)
                StandUp();
            else
                gameObject().SetActive(false);
            break;
    }
}

void Pedestrian::Walk(float dt) {
    if (!lane || !body_ || target_ < 0 || target_ >= lane->pointCount()) return;
    Vector3 here = transform().position();
    Vector3 goal = lane->PointPosition(target_) + Vector3::Up() * standHeight;
    // MoveTowards stops at the goal instead of passing it. At 1.4 m/s, a 0.02 s step covers 0.028
    // m.
    Vector3 step = Vector3::MoveTowards(here, goal, walkSpeed * dt);
    Vector3 heading = Flat(goal - here);
    body_->MovePosition(step);
    if (heading.sqrMagnitude() > Mathf::Epsilon)
        body_->MoveRotation(Quaternion::LookRotation(heading));
    // Tested on the position just computed, and without height, so a height difference alone
    // cannot prevent an arrival.
    if (Flat(goal - step).magnitude() <= reachRadius) ArriveAtTarget();
}

void Pedestrian::ArriveAtTarget() {
    int next = forward_ ? lane->NextIndex(target_) : lane->PreviousIndex(target_);
    if (next < 0) {  // the end of an open lane: back the way it came
        forward_ = !forward_;
        next = forward_ ? lane->NextIndex(target_) : lane->PreviousIndex(target_);
    }
    // With no neighbour in either direction the target stays where it is.
    if (next >= 0) target_ = next;
    engine::Random& random = world().random();
    // The next target is already chosen, so the walk simply resumes after the pause. Max keeps the
    // range in order when maxPause is below minPause.
    if (random.Chance(pauseChance)) {
        state_ = PedestrianState::Idle;
        timeLeft_ = random.Range(minPause, Mathf::Max(minPause, maxPause));
    }
}

void Pedestrian::OnCollisionEnter(const engine::Collision& collision) {
    // Hits from things without a rigidbody are ignored, whatever their speed.
    if (state_ == PedestrianState::Knocked || !collision.rigidbody) return;
    if (collision.relativeVelocity.magnitude() <= knockSpeed) return;
    Knock(collision.relativeVelocity);
}

void Pedestrian::Knock(Vector3 impactVelocity) {
    // A further hit while down neither extends downTime nor counts again. Direct callers bypass
    // the knockSpeed test, which is made only for collisions.
    if (state_ == PedestrianState::Knocked) return;
    state_ = PedestrianState::Knocked;
    timeLeft_ = downTime;
    ++knockCount_;
    if (body_) {
        body_->isKinematic = false;
        body_->useGravity = true;
        body_->constraints = engine::kFreezeNone;
        // Thrown along with the hit and tipped over it.
        body_->SetVelocity(impactVelocity * 0.5f + Vector3::Up());
        // Up crossed with the hit direction gives a level axis: a hit along +z gives +x, and
        // turning about that tips the top toward +z.
        Vector3 across = Vector3::Cross(Vector3::Up(), Flat(impactVelocity).normalized());
        body_->SetAngularVelocity(across * kToppleSpin);
    }
    // Called last, so the handler sees the new state, count and velocities.
    if (onRagdollRequested) onRagdollRequested(*this);
}

void Pedestrian::StandUp() {
    state_ = PedestrianState::Walking;
    if (!body_) return;
    body_->SetVelocity(Vector3::Zero());
    body_->SetAngularVelocity(Vector3::Zero());
    body_->isKinematic = true;
    Vector3 here = transform().position();
    JoinNearest();
    // It gets up where it lies, at the height of the nearest waypoint. Without a lane, standHeight
    // is subtracted here and added back below, so its height does not change.
    float groundY = lane && target_ >= 0 ? lane->PointPosition(target_).y : here.y - standHeight;
    // Flattening the forward direction removes the tilt of the fall but keeps the facing; if it
    // points straight up or down, nothing is left and the identity is used.
    Vector3 facing = Flat(transform().forward());
    body_->SetPosition({here.x, groundY + standHeight, here.z});
    body_->SetRotation(facing.sqrMagnitude() > Mathf::Epsilon ? Quaternion::LookRotation(facing)
                                                              : Quaternion::Identity());
}

HT_REFLECT(Pedestrian, engine::Component) {
    type.Field("lane", &Pedestrian::lane);
    type.Field("network", &Pedestrian::network);
    type.Field("walkSpeed", &Pedestrian::walkSpeed);
    type.Field("standHeight", &Pedestrian::standHeight);
    type.Field("reachRadius", &Pedestrian::reachRadius);
    type.Field("pauseChance", &Pedestrian::pauseChance);
    type.Field("minPause", &Pedestrian::minPause);
    type.Field("maxPause", &Pedestrian::maxPause);
    type.Field("knockSpeed", &Pedestrian::knockSpeed);
    type.Field("downTime", &Pedestrian::downTime);
    type.Field("recoverWhenDown", &Pedestrian::recoverWhenDown);
}
