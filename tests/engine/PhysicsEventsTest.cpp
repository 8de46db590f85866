// Trigger and collision events raised by the physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Writes down every physics event its object receives.
class EventLog : public Component {
  public:
    // One received event, flattened so that tests can read it after the handler has returned. The
    // tag, contact count and first normal are copied at that time; the pointers are not owned and
    // serve for comparing identities while the world is alive.
    struct Entry {
        std::string kind;
        Collider* other = nullptr;
        GameObject* otherObject = nullptr;
        std::string otherTag;
        Rigidbody* otherBody = nullptr;
        Vector3 relativeVelocity;
        int contacts = 0;
        Vector3 normal;
    };
    std::vector<Entry> entries;

    // The comparison yields 0 or 1, so adding it up counts the matches.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind;
        return n;
    }
    // Returns null if no such event came. The pointer leads into `entries`, so a later event may
    // make the vector move its storage and leave the pointer dangling: step the world first, then
    // look up.
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    // All six handlers go through the two recorders below. The strings are the keys that Count and
    // First search for, so a changed spelling here would make tests see zero events.
    void OnTriggerEnter(Collider& other) override { Trigger("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Trigger("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Trigger("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Contact("CollisionExit", c); }

  private:
    // The values are listed in the order of Entry's fields, so a new field there has to be added
    // in both recorders. A trigger event brings only the other collider, which is why velocity,
    // contacts and normal are left empty.
    void Trigger(const char* kind, Collider& other) {
        entries.push_back({kind,
                           &other,
                           &other.gameObject(),
                           other.gameObject().tag(),
                           other.attachedRigidbody(),
                           {},
                           0,
                           {}});
    }
    // An event may come without contacts; it then records a zero normal instead of reading the
    // first element of an empty list.
    void Contact(const char* kind, const Collision& c) {
        entries.push_back({kind, c.collider, c.gameObject, c.gameObject->tag(), c.rigidbody,
                           c.relativeVelocity, c.contactCount(),
                           c.contacts.empty() ? Vector3::Zero() : c.contacts[0].normal});
    }
};

class PhysicsEventsTest : public ::testing::Test {
  protected:
    // Each frame advances the clock by 20 ms before stepping the world, so Frames(50) is one
    // second. The distances and event counts in the tests are worked out from this length and
    // change with it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_->Step();
        }
    }

    // Declared before `world_` because the world is built from it, and so that it is destroyed
    // after the world.
    ManualClock clock_;
    std::unique_ptr<World> world_ = std::make_unique<World>(clock_);
};

TEST_F(PhysicsEventsTest, BodyPassingThroughATriggerEntersOnceStaysAndExitsOnce) {
    GameObject& zone = world_->CreateObject("Zone");
    zone.SetTag("Checkpoint");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    // The half width of 1 m plus the ball's radius of 0.5 m gives the 1.5 m at which the two start
    // and stop touching.
    zoneBox.size = {2, 2, 2};
    zoneBox.isTrigger = true;
    EventLog& zoneLog = zone.AddComponent<EventLog>();

    GameObject& player = world_->CreateObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition({-5, 0, 0});
    auto& playerBall = player.AddComponent<SphereCollider>();
    Rigidbody& body = player.AddComponent<Rigidbody>();
    // Without this the ball would drop while crossing and could miss the zone.
    body.useGravity = false;
    body.SetVelocity({5, 0, 0});
    EventLog& playerLog = player.AddComponent<EventLog>();

    Frames(100);  // 10 m: in at x = -1.5, out at x = 1.5
    EXPECT_GT(player.transform().position().x, 4.0f) << "a trigger does not stop anything";
    // Both objects of a pair must be told, whichever of them has the trigger or the body.
    for (const EventLog* log : {&zoneLog, &playerLog}) {
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        // About 30 steps fall inside the zone and the first is the enter, so 25 leaves room for
        // rounding at the borders.
        EXPECT_GE(log->Count("TriggerStay"), 25);  // 3 m at 0.1 m a step, less the first
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
    const EventLog::Entry* seen = zoneLog.First("TriggerEnter");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->other, &playerBall);
    EXPECT_EQ(seen->otherObject, &player);
    EXPECT_EQ(seen->otherTag, "Player");
    EXPECT_EQ(seen->otherBody, &body);
    EXPECT_EQ(playerLog.First("TriggerEnter")->otherTag, "Checkpoint");
    // Order: enter, stays, exit.
    EXPECT_EQ(zoneLog.entries.front().kind, "TriggerEnter");
    EXPECT_EQ(zoneLog.entries.back().kind, "TriggerExit");
}

TEST_F(PhysicsEventsTest, CollisionWithATaggedObjectEntersOnceWithTheTag) {
    GameObject& ground = world_->CreateObject("Ground");
    ground.SetTag("Road");
    auto& groundBox = ground.AddComponent<BoxCollider>();
    // The top lies at y = 0.5, so a ball of radius 0.5 starting at y = 3 falls 2 m before it
    // touches. At 9.8 m/s² that takes about 0.64 s, or 32 frames, and ends at about 6.3 m/s, which
    // leaves more than 100 of the 150 frames for resting.
    groundBox.size = {10, 1, 10};
    EventLog& groundLog = ground.AddComponent<EventLog>();

    GameObject& ball = world_->CreateObject("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<SphereCollider>();
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    EventLog& ballLog = ball.AddComponent<EventLog>();

    Frames(150);
    EXPECT_EQ(ballLog.Count("CollisionEnter"), 1);
    // A resting ball must stay in contact: if it jittered off the ground, extra exits and enters
    // would appear.
    EXPECT_EQ(ballLog.Count("CollisionExit"), 0);
    EXPECT_GT(ballLog.Count("CollisionStay"), 50);
    const EventLog::Entry* hit = ballLog.First("CollisionEnter");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->otherTag, "Road");
    EXPECT_EQ(hit->other, &groundBox);
    // The ground has only a collider, so there is no body to report on its side.
    EXPECT_EQ(hit->otherBody, nullptr);
    EXPECT_GE(hit->contacts, 1);
    EXPECT_GT(hit->normal.y, 0.9f) << "normals point towards the receiver";
    // The ball moves down but the value is positive: it is the other object's velocity minus the
    // receiver's, here 0 - (-6.3).
    EXPECT_GT(hit->relativeVelocity.y, 4.0f) << "approach speed, taken before the step";

    EXPECT_EQ(groundLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(groundLog.First("CollisionEnter")->otherBody, &body);
    // The same contact seen from the ground has its normal flipped, since it points at whoever
    // receives the event.
    EXPECT_LT(groundLog.First("CollisionEnter")->normal.y, -0.9f);
}

TEST_F(PhysicsEventsTest, ChildColliderEventsReachTheRigidbodysObjectToo) {
    GameObject& ground = world_->CreateObject("Ground");
    ground.AddComponent<BoxCollider>().size = {10, 1, 10};
    GameObject& car = world_->CreateObject("Car");
    car.transform().SetPosition({0, 3, 0});
    car.AddComponent<Rigidbody>();
    EventLog& carLog = car.AddComponent<EventLog>();
    // The collider sits on the child and the body on the parent. Each of the two objects has to
    // hear the landing once: a missing forward would leave the car's log at 0, and a repeated one
    // would push a count to 2.
    GameObject& hull = world_->CreateObject("Hull", &car);
    hull.AddComponent<BoxCollider>();
    EventLog& hullLog = hull.AddComponent<EventLog>();
    Frames(100);
    EXPECT_EQ(carLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(hullLog.Count("CollisionEnter"), 1);
}

TEST_F(PhysicsEventsTest, DisablingAColliderRaisesItsExitsAtOnce) {
    GameObject& zone = world_->CreateObject("Zone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.size = {4, 4, 4};
    zoneBox.isTrigger = true;
    EventLog& zoneLog = zone.AddComponent<EventLog>();
    GameObject& visitor = world_->CreateObject("Visitor");
    visitor.AddComponent<SphereCollider>();
    visitor.AddComponent<Rigidbody>().useGravity = false;
    EventLog& visitorLog = visitor.AddComponent<EventLog>();
    Frames(3);
    // Stops here if the overlap was not noticed, because the exits checked below would then mean
    // nothing.
    ASSERT_EQ(zoneLog.Count("TriggerEnter"), 1);

    // No frame runs between this call and the two checks after it, so the exits must be raised by
    // SetEnabled itself and not by the next physics step.
    zoneBox.SetEnabled(false);
    EXPECT_EQ(zoneLog.Count("TriggerExit"), 1) << "the zone's own script still hears it";
    EXPECT_EQ(visitorLog.Count("TriggerExit"), 1);
    Frames(3);
    // Still 1 after three more frames: a disabled collider takes no part in overlap tests,
    // although the two shapes are in the same place.
    EXPECT_EQ(visitorLog.Count("TriggerEnter"), 1);

    zoneBox.SetEnabled(true);
    // Unlike the exit, the new enter needs a physics step. The pair was forgotten on disabling, so
    // the overlap counts as new and raises an enter, not a stay.
    Frames(1);
    EXPECT_EQ(visitorLog.Count("TriggerEnter"), 2);

    visitor.SetActive(false);  // the visitor's own scripts are off now; the zone hears it
    EXPECT_EQ(zoneLog.Count("TriggerExit"), 2);
    // Remains at the one exit from before, while the zone's count went up to 2.
    EXPECT_EQ(visitorLog.Count("TriggerExit"), 1);
}

TEST_F(PhysicsEventsTest, KinematicTriggerOnABodyMeetsStaticColliders) {
    GameObject& checkpoint = world_->CreateObject("Checkpoint");
    checkpoint.SetTag("Checkpoint");
    checkpoint.transform().SetPosition({5, 0, 0});
    auto& gate = checkpoint.AddComponent<BoxCollider>();
    // Both boxes in this test are triggers, and the checkpoint has no body. The kinematic body
    // above the sensor is enough for the pair to raise events.
    gate.isTrigger = true;

    GameObject& car = world_->CreateObject("Car");
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.isKinematic = true;
    GameObject& sensor = world_->CreateObject("Sensor", &car);
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.isTrigger = true;
    EventLog& carLog = car.AddComponent<EventLog>();
    for (int i = 0; i < 100; ++i) {
        // The next target is taken from where the last step left the car, so every move needs its
        // own frame. A hundred moves of 0.1 m end at x = 10, past the gate at 5.
        body.MovePosition(car.transform().position() + Vector3(0.1f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(car.transform().position().x, 10.0f, 1e-3f);
    // The log is on the car while the collider is on its child, so the event has to travel up to
    // the body's object.
    EXPECT_EQ(carLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(carLog.Count("TriggerExit"), 1);
    EXPECT_EQ(carLog.First("TriggerEnter")->otherTag, "Checkpoint");
    // A collider without a body on its own object belongs to the nearest one found on a parent,
    // here the car's.
    EXPECT_EQ(sensorBox.attachedRigidbody(), &body);
}

// A cube turned 45 degrees about y slides along x past a 2 m cube turned 45 degrees about z:
// their first touch is edge on edge, at 2.12 m between centres, where no face of either box
// separates them any more.
TEST_F(PhysicsEventsTest, TriggerBoxMeetsATurnedBoxOnlyWhileTheyOverlap) {
    GameObject& pillar = world_->CreateObject("Pillar");
    pillar.transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler({0, 0, 45}));
    // Turned about z, the cube reaches half its face diagonal along x, 1.414 m. The sensor, 1 m
    // wide and turned about y, adds 0.707 m, which makes the 2.121 m used below.
    pillar.AddComponent<BoxCollider>().size = {2, 2, 2};

    GameObject& car = world_->CreateObject("Car");
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.isKinematic = true;
    GameObject& sensor = world_->CreateObject("Sensor", &car);
    sensor.transform().SetLocalRotation(Quaternion::Euler({0, 45, 0}));
    sensor.AddComponent<BoxCollider>().isTrigger = true;
    EventLog& carLog = car.AddComponent<EventLog>();
    // A negative value means "not seen yet". This works because the car starts at x = 0 and only
    // moves forward.
    float enteredAt = -1.0f;
    float leftAt = -1.0f;
    for (int i = 0; i < 100; ++i) {
        body.MovePosition(car.transform().position() + Vector3(0.1f, 0, 0));
        Frames(1);
        const float x = car.transform().position().x;
        // Keeps the position of the first frame in which the event was present; later frames leave
        // it alone.
        if (enteredAt < 0.0f && carLog.Count("TriggerEnter") > 0) enteredAt = x;
        if (leftAt < 0.0f && carLog.Count("TriggerExit") > 0) leftAt = x;
    }
    // The car moves in steps of 0.1 m, so contact at 2.879 is first noticed at 2.9, and parting at
    // 7.121 at 7.2. A test that used face directions only would enter too early.
    EXPECT_NEAR(enteredAt, 2.9f, 1e-3f) << "touching from 5 - 2.121";
    EXPECT_NEAR(leftAt, 7.2f, 1e-3f) << "parted from 5 + 2.121";
    EXPECT_EQ(carLog.Count("TriggerEnter"), 1);
    // The overlapping positions run from 2.9 to 7.1, which is 43 steps; the first raises the enter
    // and the other 42 raise stays.
    EXPECT_EQ(carLog.Count("TriggerStay"), 42);
}

// Whether two boxes overlap, by the separating axes taken in world space one by one: the
// fifteen candidates, each normalised. `clearance` is how far the nearest axis is from
// deciding the other way, so cases on the edge can be left out.
bool BoxesOverlap(Vector3 centreA, Quaternion turnA, Vector3 sizeA, Vector3 centreB,
                  Quaternion turnB, Vector3 sizeB, float& clearance) {
    // Turned by each box's rotation, these become its three face normals in world space. Their
    // order x, y, z must match the half sizes below, or a width would be measured along the wrong
    // axis.
    const Vector3 units[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 axesA[3];
    Vector3 axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = turnA * units[i];
        axesB[i] = turnB * units[i];
    }
    const float halfA[3] = {sizeA.x / 2, sizeA.y / 2, sizeA.z / 2};
    const float halfB[3] = {sizeB.x / 2, sizeB.y / 2, sizeB.z / 2};
    // The six face normals come first, then the nine cross products of one edge direction from
    // each box. The products are needed for boxes that pass edge to edge, where no face direction
    // shows the space between them.
    std::vector<Vector3> candidates(axesA, axesA + 3);
    candidates.insert(candidates.end(), axesB, axesB + 3);
    for (const Vector3& a : axesA)
        for (const Vector3& b : axesB) candidates.push_back(Vector3::Cross(a, b));
    bool overlap = true;
    clearance = 1e9f;
    for (Vector3 axis : candidates) {
        // Parallel edges have a cross product near zero, which gives no usable direction. A zero
        // axis would make distance and reach both 0, so the gap of 0 would wrongly report the
        // boxes as apart. Skipping it loses nothing, as the face normals cover parallel edges.
        if (axis.magnitude() < 1e-4f) continue;
        axis = axis.normalized();
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += halfA[i] * std::fabs(Vector3::Dot(axesA[i], axis)) +
                     halfB[i] * std::fabs(Vector3::Dot(axesB[i], axis));
        // Along this axis the boxes are apart if their centres are further from each other than
        // their half extents added up. Two upright 1 m cubes with centres 0.8 m apart on x give
        // 0.8 - 1 = -0.2, so they overlap there; at 1.5 m the gap is 0.5 and they are separate.
        const float gap = std::fabs(Vector3::Dot(centreA - centreB, axis)) - reach;
        // One separating axis settles the answer, but the loop goes on because `clearance` has to
        // be the smallest value over every axis used.
        if (gap >= 0.0f) overlap = false;
        clearance = std::min(clearance, std::fabs(gap));
    }
    return overlap;
}

// Turned trigger boxes on kinematic bodies meet turned static boxes at random: each pair is
// 30 m from the others, and enters exactly when the boxes overlap.
TEST_F(PhysicsEventsTest, TriggerBoxesEnterTurnedBoxesExactlyWhereTheyOverlap) {
    // A fixed seed keeps the pairs repeatable, so a failing pair number can be looked into again.
    // Adding, removing or reordering draws changes all the pairs after that point.
    Random random(11);
    struct Case {
        EventLog* log;
        bool overlap;
    };
    std::vector<Case> cases;
    auto size = [&] {
        return Vector3(random.Range(0.3f, 4.0f), random.Range(0.3f, 4.0f),
                       random.Range(0.3f, 4.0f));
    };
    auto turn = [&] {
        return Quaternion::Euler(
            {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
    };
    // Counts accepted pairs only, so skipped draws are replaced and the loop ends with exactly
    // 200.
    while (cases.size() < 200) {
        const auto n = static_cast<float>(cases.size());
        // Lays the pairs out in rows of 15: number 17 goes to column 2 of row 1, at (60, 0, 30). A
        // box up to 4 m wide reaches under 3.5 m from its centre and the centre is shifted by at
        // most 3.5 m per axis, so neighbouring pairs stay well apart.
        const Vector3 base(30.0f * std::fmod(n, 15.0f), 0.0f, 30.0f * std::floor(n / 15.0f));
        const Vector3 centreA = base;
        const Vector3 centreB = base + Vector3(random.Range(-3.5f, 3.5f), random.Range(-3.5f, 3.5f),
                                               random.Range(-3.5f, 3.5f));
        const Quaternion turnA = turn();
        const Quaternion turnB = turn();
        const Vector3 sizeA = size();
        const Vector3 sizeB = size();
        float clearance = 0.0f;
        const bool overlap = BoxesOverlap(centreA, turnA, sizeA, centreB, turnB, sizeB, clearance);
        // Skipping happens before anything is created, so a rejected draw leaves no object behind
        // and its grid place is used by the next one.
        if (clearance < 0.01f) continue;  // too near the edge for single precision to say

        GameObject& block = world_->CreateObject("Block");
        block.transform().SetPositionAndRotation(centreB, turnB);
        block.AddComponent<BoxCollider>().size = sizeB;
        GameObject& carrier = world_->CreateObject("Carrier");
        // Kinematic and without any move, the carrier stays where it is put, so the poses in the
        // world remain those given to BoxesOverlap.
        carrier.AddComponent<Rigidbody>().isKinematic = true;
        carrier.transform().SetPositionAndRotation(centreA, turnA);
        carrier.AddComponent<BoxCollider>();
        carrier.GetComponent<BoxCollider>()->isTrigger = true;
        carrier.GetComponent<BoxCollider>()->size = sizeA;
        cases.push_back({&carrier.AddComponent<EventLog>(), overlap});
    }
    Frames(3);
    int overlapping = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Checks both directions: an overlap that raised no event fails, and so does an event for
        // boxes that are apart.
        EXPECT_EQ(cases[i].log->Count("TriggerEnter") > 0, cases[i].overlap) << "pair " << i;
        overlapping += cases[i].overlap ? 1 : 0;
    }
    // Keeps the comparison meaningful: if a change to the ranges made nearly all pairs overlap, or
    // nearly none, an engine that gave one fixed answer could almost pass.
    EXPECT_GT(overlapping, 40) << "both answers are tried often";
    EXPECT_LT(overlapping, 160);
}

}  // namespace
}  // namespace engine
