// The rigid-body simulation run through the world's fixed steps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Builds small scenes out of boxes and balls, runs them for a counted number of frames and checks
// where the bodies end up. A manual clock drives the world, so simulated time depends on the frame
// count and not on the speed of the machine. Boxes start without a body and act as static until a
// test adds one, while balls come with a body and fall. Settings changed between frames, such as
// layers, constraints or activity, are expected to show in the frames that follow. A separate test
// runs one scene twice in worlds of its own and compares the results bit for bit.
class PhysicsSimulationTest : public ::testing::Test {
  protected:
    // The clock moves first, so that the step finds 0.02 s to simulate, which is one fixed step.
    // 50 frames make one second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_->Step();
        }
    }
    GameObject& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& o = world_->CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    Rigidbody& Ball(const char* name, Vector3 position, float radius = 0.5f) {
        GameObject& o = world_->CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<SphereCollider>().radius = radius;
        return o.AddComponent<Rigidbody>();
    }

    ManualClock clock_;
    std::unique_ptr<World> world_ = std::make_unique<World>(clock_);
};

TEST_F(PhysicsSimulationTest, SphereFallingOnStaticBoxComesToRestOnTop) {
    Box("Ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& ball = Ball("Ball", {0, 5, 0});
    Frames(25);
    EXPECT_LT(ball.transform().position().y, 4.0f);  // it falls
    Frames(200);
    Vector3 p = ball.transform().position();
    // The first 25 frames are half a second of falling; the next 200 give the ball four seconds to
    // land and lose its speed.
    EXPECT_NEAR(p.y, 1.0f, 0.03f);  // ground top 0.5 + radius 0.5
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_LT(ball.velocity().magnitude(), 0.05f);
}

// Uses a clock and world of its own, so that two calls share nothing through the fixture. Returns
// seven floats per body, position then rotation, in order of creation: 84 in all.
std::vector<float> RunStack() {
    ManualClock clock;
    World world(clock);
    auto& ground = world.CreateObject("Ground");
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<Rigidbody*> bodies;
    // Small shifts and turns make the bodies tumble against each other instead of stacking neatly.
    // Body 4, for instance, is a box at (0.3, 5.6, 0.4) with mass 2.
    for (int i = 0; i < 12; ++i) {
        GameObject& o = world.CreateObject("Body");
        o.transform().SetPosition({0.3f * static_cast<float>(i % 3), 1.2f + 1.1f * i, 0.1f * i});
        o.transform().SetEulerAngles({7.0f * i, 13.0f * i, 0});
        if (i % 2) {
            o.AddComponent<SphereCollider>();
        } else {
            o.AddComponent<BoxCollider>();
        }
        bodies.push_back(&o.AddComponent<Rigidbody>());
        bodies.back()->mass = 1.0f + 0.25f * i;
    }
    for (int i = 0; i < 600; ++i) {
        clock.AdvanceMicros(20000);
        world.Step();
    }
    std::vector<float> state;
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->transform().position();
        Quaternion q = rb->transform().rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
}

TEST(PhysicsDeterminismTest, SameStartGivesBitIdenticalPosesAfter600Steps) {
    std::vector<float> first = RunStack();
    std::vector<float> second = RunStack();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats, which would take 0 and -0 as equal. The
    // sizes are asserted first because the byte count comes from one vector alone.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_LT(first[1], 12.0f);  // the bodies did fall
}

TEST_F(PhysicsSimulationTest, AddingARigidbodyMakesAStaticObjectFallAndRemovingItStopsIt) {
    GameObject& crate = Box("Crate", {0, 10, 0}, {1, 1, 1});
    Frames(10);
    EXPECT_EQ(crate.transform().position().y, 10.0f);

    Rigidbody& body = crate.AddComponent<Rigidbody>();
    Frames(20);
    float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 9.5f);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), &body);

    world_->Destroy(body);
    Frames(1);  // the destroy runs at the end of this frame
    // Read after the frame in which the body goes, since the crate may still move during it. From
    // then on the height must stay exactly the same.
    float stopped = crate.transform().position().y;
    Frames(20);
    EXPECT_EQ(crate.transform().position().y, stopped);
    // Static again: the crate now holds up a ball dropped on it.
    Rigidbody& ball = Ball("Ball", {0, stopped + 3, 0});
    Frames(150);
    // Half the crate's height plus the ball's radius: 0.5 + 0.5 above the crate's centre.
    EXPECT_NEAR(ball.transform().position().y, stopped + 1.0f, 0.05f);
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // mass 2, argument 10, one 0.02 s step
};

class ForceModeTest : public PhysicsSimulationTest,
                      public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheExpectedVelocityChange) {
    // The ball hangs far from anything else and without gravity, so the added force is what
    // changes its velocity.
    Rigidbody& body = Ball("Body", {0, 50, 0});
    body.mass = 2.0f;
    body.useGravity = false;
    body.angularDrag = 0.0f;
    body.AddForce({10, 0, 0}, GetParam().mode);
    Frames(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
    // A force that stayed on would double the speed in this frame, from 0.1 to 0.2 in the Force
    // case.
    Frames(1);  // forces last one step; impulses stay given
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force divides by mass and acts for the step: 10 / 2 * 0.02 = 0.1. Acceleration leaves the mass
// out: 10 * 0.02 = 0.2. Impulse leaves the time out: 10 / 2 = 5. VelocityChange leaves out both.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsSimulationTest, DragConstraintsAndGravitySwitch) {
    Rigidbody& dragged = Ball("Dragged", {0, 50, 0});
    dragged.useGravity = false;
    dragged.drag = 50.0f;  // v / (1 + 50 * 0.02) = v / 2 per step
    dragged.SetVelocity({8, 0, 0});
    Frames(1);
    EXPECT_NEAR(dragged.velocity().x, 4.0f, 1e-3f);

    Rigidbody& frozen = Ball("Frozen", {10, 50, 0});
    frozen.constraints = kFreezePositionY;
    Frames(10);
    EXPECT_NEAR(frozen.transform().position().y, 50.0f, 1e-4f);
    // Lifting the constraint on a body that has been held still must let it fall again without any
    // other call.
    frozen.constraints = kFreezeNone;
    Frames(10);
    EXPECT_LT(frozen.transform().position().y, 49.9f);
}

TEST_F(PhysicsSimulationTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 2});
    Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.isKinematic = true;
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.AddComponent<Rigidbody>();
    Frames(5);
    for (int i = 0; i < 100; ++i) {  // 2 m/s along +x for 2 s
        // 0.04 per frame of 0.02 s is 2 m/s, and 100 frames carry the pusher from -3 to 1. The
        // facing sides start 2 m apart, so contact comes about half way through.
        pusher.transform().SetPosition(pusher.transform().position() + Vector3(0.04f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-3f) << "kinematic follows its transform";
    // The pusher's front ends at 1.5 and the crate is half a metre deep from its centre, so a
    // crate that was pushed lies near 2 or beyond.
    EXPECT_GT(crate.transform().position().x, 1.5f);  // pushed ahead of the pusher's front face
    EXPECT_NEAR(kinematic.velocity().x, 2.0f, 0.05f);
}

TEST_F(PhysicsSimulationTest, KinematicSwitchAtRunTimeHoldsAndReleasesTheBody) {
    Rigidbody& body = Ball("Body", {0, 20, 0});
    body.isKinematic = true;
    Frames(10);
    EXPECT_EQ(body.transform().position().y, 20.0f);
    body.isKinematic = false;
    Frames(10);
    EXPECT_LT(body.transform().position().y, 19.9f);
}

TEST_F(PhysicsSimulationTest, LayerCollisionMatrixLetsIgnoredLayersPassThrough) {
    GameObject& ground = Box("Ground", {0, 0, 0}, {20, 1, 20});
    ground.SetLayer(9);
    Rigidbody& ghost = Ball("Ghost", {-2, 3, 0});
    ghost.gameObject().SetLayer(10);
    Rigidbody& solid = Ball("Solid", {2, 3, 0});
    // Setting the pair one way round must also hold the other way round, which the next line reads
    // back. The second ball stays on its default layer and still lands.
    Physics::IgnoreLayerCollision(9, 10);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    Frames(100);
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_NEAR(solid.transform().position().y, 1.0f, 0.05f);

    Physics::IgnoreLayerCollision(9, 10, false);
    ghost.SetPosition({-2, 3, 0});
    // The ghost has gathered speed while falling, so moving it back up is not enough: the old
    // velocity would carry on from the new place.
    ghost.SetVelocity(Vector3::Zero());
    Frames(100);
    EXPECT_NEAR(ghost.transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsSimulationTest, DeactivatedObjectLeavesTheSimulationAndComesBack) {
    GameObject& ground = Box("Ground", {0, 0, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    Frames(5);
    ground.SetActive(false);
    // Two seconds without ground take the ball well below the slab's underside at -0.5, so it must
    // have gone through where the slab was.
    Frames(100);
    EXPECT_LT(ball.transform().position().y, -2.0f);
    ground.SetActive(true);
    ball.SetPosition({0, 3, 0});
    ball.SetVelocity(Vector3::Zero());
    Frames(100);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsSimulationTest, ScaleAppliesToShapesAndChildCollidersRideTheirBody) {
    GameObject& ground = Box("Ground", {0, 0, 0}, {1, 1, 1});
    ground.transform().SetLocalScale({20, 2, 20});  // top at y = 1
    GameObject& car = world_->CreateObject("Car");
    car.transform().SetPosition({0, 5, 0});
    GameObject& hull = world_->CreateObject("Hull", &car);
    hull.transform().SetLocalPosition({0, -1, 0});
    hull.AddComponent<BoxCollider>().size = {2, 1, 4};
    // The body is added after the child's collider, which must still become part of it.
    Rigidbody& body = car.AddComponent<Rigidbody>();
    Frames(150);
    // The hull's bottom rests on the ground: car at 1 + 0.5 + 1.
    EXPECT_NEAR(car.transform().position().y, 2.5f, 0.05f);
    EXPECT_NEAR(hull.transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(hull.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    Bounds b = hull.GetComponent<BoxCollider>()->bounds();
    // Bounds follow the world's axes, so they match the box's own 2 by 4 while the car has landed
    // without turning.
    EXPECT_NEAR(b.size().x, 2.0f, 0.1f);
    EXPECT_NEAR(b.size().z, 4.0f, 0.1f);
}

}  // namespace
}  // namespace engine
