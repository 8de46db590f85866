/*
 * Steps a world frame by frame with a LookAtConstraint on its camera and checks which way the
 * camera faces afterwards. The fixture's members are built in declaration order, and the later
 * ones use the earlier: the world needs the clock, and placing the camera needs the world. Each
 * test changes sources or settings, runs a frame so the constraint can act, then reads the camera.
 */
#include <gtest/gtest.h>

#include "engine/animation/LookAtConstraint.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

class LookAtTest : public ::testing::Test {
  protected:
    Transform& Place(const char* name, Vector3 position) {
        Transform& t = world.CreateObject(name).transform();
        t.SetPosition(position);
        return t;
    }

    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world};
    Transform& camera = Place("CutSceneCamera", Vector3(0, 0, 0));
    LookAtConstraint& constraint = camera.gameObject().AddComponent<LookAtConstraint>();
};

}  // namespace

TEST_F(LookAtTest, AimsAtTheWeightedAverageOfItsSources) {
    Transform& car = Place("Car", Vector3(10, 0, 0));
    constraint.AddSource(car);
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(1, 0, 0));

    Transform& dog = Place("Dog", Vector3(0, 0, 10));
    // The car was added with the default weight of 1, so x is 10 * 1 / 4 = 2.5 and z is 10 * 3 / 4
    // = 7.5.
    constraint.AddSource(dog, 3.0f);  // target (2.5, 0, 7.5)
    car.SetPosition(Vector3(10, 0, 0));
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(2.5f, 0, 7.5f).normalized());

    // Both slots now hold the dog, so the weights no longer matter.
    constraint.SetSource(0, dog);  // retarget, as the showroom does for the chosen car
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(0, 0, 1));
}

TEST_F(LookAtTest, WeightRollAndActiveFlagShapeTheResult) {
    Transform& car = Place("Car", Vector3(10, 0, 0));
    constraint.AddSource(car);
    constraint.weight = 0.0f;  // stays at rest (facing +z)
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(0, 0, 1));

    constraint.weight = 1.0f;
    constraint.roll = 90.0f;
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(1, 0, 0));
    EXPECT_NEAR(camera.up().y, 0.0f, 1e-5f);  // rolled onto its side

    // Switched off, the constraint keeps the last aim although the car has moved behind the
    // camera.
    constraint.constraintActive = false;
    car.SetPosition(Vector3(0, 0, -10));
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(1, 0, 0));

    constraint.constraintActive = true;
    constraint.sourceWeights[0] = 0.0f;  // no weighted source: left alone
    frames.Frames(1);
    EXPECT_EQ(camera.forward(), Vector3(1, 0, 0));
}
