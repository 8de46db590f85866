/*
 * Compares the collider pairs touching in one physics step with those of the step before and sends
 * the differences to components. Collect rebuilds the step's data: manifold points become touches,
 * touches are sorted and folded into pairs, and the pairs are merged against the live list to
 * queue events. Deliver must then run before the next Collect, because queued pairs refer to their
 * contact points by index into a buffer that Collect empties. A collider leaving the scene
 * bypasses the queue and gets the exits of its live pairs at once.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
// Orders by the first id, then the second, so (1, 9) comes before (2, 3). BuildPairs sorts by this
// order and Diff merges by it; if they differed, the merge would miss matches.
bool PairLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

// Whether a component is enabled is asked just before its call, since an earlier handler may have
// switched it off.
template <class Fn>
void ForEachReceiver(GameObject& object, Fn&& fn) {
    // By index: a handler may add components to the object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
}
}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    touches_.clear();
    points_.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) AddTouches(*dispatcher.getManifoldByIndexInternal(i));
    BuildPairs();
    Diff();
}

void ContactTracker::AddTouches(const btPersistentManifold& manifold) {
    PhysicsBody* body0 = PhysicsBody::Of(manifold.getBody0());
    PhysicsBody* body1 = PhysicsBody::Of(manifold.getBody1());
    if (!body0 || !body1) return;
    bool trigger = body0->trigger || body1->trigger;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& p = manifold.getContactPoint(j);
        // A trigger holds points near its surface too; only overlap counts as inside.
        if (trigger && p.getDistance() >= 0.0f) continue;
        Collider* c0 = body0->ColliderAt(p.m_index0);
        Collider* c1 = body1->ColliderAt(p.m_index1);
        if (!c0 || !c1) continue;
        Touch t;
        t.trigger = trigger;
        t.sequence = static_cast<uint32_t>(touches_.size());
        t.point.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        t.point.separation = p.getDistance();
        Vector3 normal = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
        // The lower id becomes a, so a pair has one identity whichever way round Bullet reports
        // it. The stored normal points from b towards a: with ids 7 and 4 the sides swap and the
        // normal is negated.
        if (c0->id() < c1->id()) {
            t.a = c0;
            t.b = c1;
            t.point.normal = normal;
        } else {
            t.a = c1;
            t.b = c0;
            t.point.normal = -normal;
        }
        t.idA = t.a->id();
        t.idB = t.b->id();
        touches_.push_back(t);
    }
}

void ContactTracker::BuildPairs() {
    // The sequence breaks ties because std::sort is not stable; a pair's points keep the order in
    // which they were read.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        if (x.idA != y.idA || x.idB != y.idB) return PairLess(x.idA, x.idB, y.idA, y.idB);
        return x.sequence < y.sequence;
    });
    next_.clear();
    for (const Touch& t : touches_) {
        // Equal pairs are neighbours after the sort, so comparing with the last one is enough.
        // Solid touches (1,2), (1,2), (1,5) give pair (1,2) with points 0 and 1, and pair (1,5)
        // starting at point 2.
        if (next_.empty() || next_.back().idA != t.idA || next_.back().idB != t.idB) {
            next_.push_back(
                Pair{t.a, t.b, t.idA, t.idB, t.trigger, static_cast<uint32_t>(points_.size()), 0});
        }
        if (!t.trigger) {
            points_.push_back(t.point);
            next_.back().pointCount += 1;
        }
    }
}

void ContactTracker::Diff() {
    events_.clear();
    size_t i = 0;
    size_t j = 0;
    // Walks both sorted lists at once. Live (1,2), (3,4) against next (3,4), (5,6) gives Exit,
    // Stay and Enter, in that order.
    while (i < live_.size() || j < next_.size()) {
        if (j == next_.size() || (i < live_.size() && PairLess(live_[i].idA, live_[i].idB,
                                                               next_[j].idA, next_[j].idB))) {
            Pair ended = live_[i++];
            // The old pair's point range belongs to the previous step's buffer, so it must not be
            // read.
            ended.pointCount = 0;
            events_.push_back({ended, Phase::Exit});
        } else if (i == live_.size() ||
                   PairLess(next_[j].idA, next_[j].idB, live_[i].idA, live_[i].idB)) {
            events_.push_back({next_[j++], Phase::Enter});
        } else {
            events_.push_back({next_[j++], Phase::Stay});
            ++i;
        }
    }
    live_.swap(next_);
}

void ContactTracker::Deliver() {
    for (size_t i = 0; i < events_.size(); ++i) DeliverEvent(events_[i], scratch_);
    events_.clear();
}

void ContactTracker::DeliverEvent(const Event& event, Collision& scratch) {
    Collider& a = *event.pair.a;
    Collider& b = *event.pair.b;
    // A collider that left the scene in an earlier handler has had its exits already.
    if (event.phase != Phase::Exit && (!a.registered_ || !b.registered_)) return;
    // With one side destroyed the other still has to hear of the exit; with both gone nobody is
    // left to tell.
    if (a.destroyed() && b.destroyed()) return;
    DeliverSide(a, b, event, false, scratch);
    DeliverSide(b, a, event, true, scratch);
}

void ContactTracker::DeliverSide(Collider& self, Collider& other, const Event& event, bool flip,
                                 Collision& scratch) {
    Rigidbody* selfBody = self.attached_;
    Rigidbody* otherBody = other.attached_;
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    // A collider on the rigidbody's own object leaves the second slot null, so its components are
    // called once, not twice.
    if (selfBody && &selfBody->gameObject() != objects[0]) objects[1] = &selfBody->gameObject();

    if (event.pair.trigger) {
        for (GameObject* object : objects) {
            if (!object) continue;
            ForEachReceiver(*object, [&](Component& c) {
                if (event.phase == Phase::Enter)
                    c.OnTriggerEnter(other);
                else if (event.phase == Phase::Stay)
                    c.OnTriggerStay(other);
                else
                    c.OnTriggerExit(other);
            });
        }
        return;
    }
    scratch.collider = &other;
    scratch.gameObject = &other.gameObject();
    scratch.rigidbody = otherBody;
    scratch.transform = otherBody ? &otherBody->transform() : &other.transform();
    // These velocities were saved before the solver ran, so handlers see the speed of impact and
    // not what the contact left of it. Other at 3 and self at 5 along an axis give -2.
    Vector3 otherVelocity = otherBody ? otherBody->velocityBeforeStep_ : Vector3::Zero();
    Vector3 selfVelocity = selfBody ? selfBody->velocityBeforeStep_ : Vector3::Zero();
    scratch.relativeVelocity = otherVelocity - selfVelocity;
    scratch.contacts.clear();
    for (uint32_t k = 0; k < event.pair.pointCount; ++k) {
        ContactPoint p = points_[event.pair.firstPoint + k];
        if (flip) p.normal = -p.normal;
        scratch.contacts.push_back(p);
    }
    for (GameObject* object : objects) {
        if (!object) continue;
        ForEachReceiver(*object, [&](Component& c) {
            if (event.phase == Phase::Enter)
                c.OnCollisionEnter(scratch);
            else if (event.phase == Phase::Stay)
                c.OnCollisionStay(scratch);
            else
                c.OnCollisionExit(scratch);
        });
    }
}

void ContactTracker::Remove(Collider& collider) {
    std::vector<Pair> ended;
    for (const Pair& p : live_)
        if (p.a == &collider || p.b == &collider) ended.push_back(p);
    if (ended.empty()) return;
    // The pairs leave live_ before their exits go out, so a handler that removes another collider
    // cannot send the same exit twice.
    std::erase_if(live_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    // A Collision of its own, since this can run inside a handler that is still reading scratch_.
    Collision scratch;
    for (Pair& p : ended) {
        p.pointCount = 0;
        DeliverEvent(Event{p, Phase::Exit}, scratch);
    }
}

void ContactTracker::Clear() {
    touches_.clear();
    points_.clear();
    live_.clear();
    next_.clear();
    events_.clear();
}

}  // namespace engine
