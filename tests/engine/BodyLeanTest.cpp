#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BodyLean.h"
#include "engine/render/BodyLeanScene.h"

using namespace engine;

namespace {

// A kinematic car driven along a path by hand, its body part leaning as the window draws it.
class BodyLeanTest : public ::testing::Test {
  protected:
    BodyLeanTest() {
        car.AddComponent<Rigidbody>().isKinematic = true;
        body.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        lean = &body.AddComponent<BodyLean>();
        lean->pivot = {0.0f, -0.3f, 0.0f};
    }

    // One frame of 1/60 s with the car moved on to `position`, facing `yaw` degrees.
    void Frame(Vector3 position, float yaw) {
        car.transform().SetPositionAndRotation(position, Quaternion::Euler(0.0f, yaw, 0.0f));
        clock.AdvanceMicros(16667);
        world.Step();
        leans.Apply(world);
    }

    Vector3 Tilt() const { return body.transform().localRotation().eulerAngles(); }

    ManualClock clock;
    World world{clock};
    GameObject& car = world.CreateObject("Car");
    GameObject& body = world.CreateObject("Body", &car);
    BodyLean* lean = nullptr;
    BodyLeanScene leans;
};

float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

TEST(BodyLeanRuleTest, RollsOutOfTheTurnPitchesOnSpeedChangesAndStopsAtTheLimit) {
    BodyLean lean;
    EXPECT_NEAR(Signed(lean.LeanFor(4.0f, 0.0f).eulerAngles().z), 4.0f * lean.rollPerAcceleration,
                1e-3f);
    EXPECT_NEAR(Signed(lean.LeanFor(0.0f, -6.0f).eulerAngles().x), 6.0f * lean.pitchPerAcceleration,
                1e-3f);  // braking: nose down
    EXPECT_NEAR(Signed(lean.LeanFor(-100.0f, 0.0f).eulerAngles().z), -lean.maxDegrees, 1e-3f);
}

TEST_F(BodyLeanTest, ACarRoundARightHandBendLeansItsBodyOutAndUprightAgainAfter) {
    // 15 m/s round a 30 m circle, turning right: half a g sideways.
    const float speed = 15.0f, radius = 30.0f, dt = 1.0f / 60.0f;
    float angle = 0.0f;
    for (int i = 0; i < 90; ++i) {
        angle += speed / radius * dt;
        const Vector3 centre{radius, 0.0f, 0.0f};
        Frame(centre + Vector3(-std::cos(angle), 0.0f, std::sin(angle)) * radius, angle * 57.2958f);
    }
    EXPECT_GT(Signed(Tilt().z), 2.5f);  // right side up
    EXPECT_NEAR(Signed(Tilt().x), 0.0f, 0.3f);
    // Rolled about the pivot below, the body has swung out to the left of the car.
    EXPECT_LT(body.transform().localPosition().x, -0.02f);

    // Straight on at the same speed: it settles back to as modelled.
    Vector3 position = car.transform().position();
    const Vector3 forward = car.transform().forward();
    for (int i = 0; i < 90; ++i) Frame(position += forward * (speed * dt), angle * 57.2958f);
    EXPECT_NEAR(Signed(Tilt().z), 0.0f, 0.1f);
    EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-3f);
}
