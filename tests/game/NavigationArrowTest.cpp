// The target arrow: riding above the player, pointing at its target, hiding near it or
// without one.
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "packages/navigation/TargetArrow.h"

using namespace engine;

namespace {

// Builds a player, a target and an arrow with one child. The pointers do not own anything; the
// objects belong to world_.
class NavigationArrowTest : public ::testing::Test {
  protected:
    NavigationArrowTest() {
        player_ = &world_.CreateObject("Player").transform();
        target_ = &world_.CreateObject("Target").transform();
        GameObject& arrowObject = world_.CreateObject("PointerArrow");
        // The arrow shows and hides itself through this child, so the tests read the child's
        // active flag next to visible().
        visual_ = &world_.CreateObject("Visual", &arrowObject);
        arrow_ = &arrowObject.AddComponent<TargetArrow>();
        arrow_->origin = player_;
        arrow_->target = target_;
        arrow_->hideDistance = 5.0f;
    }

    // Moves the clock by 20 ms before the step, so each frame has the same length and turn angles
    // can be worked out exactly.
    void Frame() {
        clock_.AdvanceMicros(20000);
        world_.Step();
    }
    float AngleToTarget() const {
        Vector3 wanted = target_->position() - arrow_->transform().position();
        // Only the wanted direction is flattened. An arrow that tilts up or down would therefore
        // show up as an angle too.
        wanted.y = 0.0f;
        return Vector3::Angle(arrow_->transform().forward(), wanted);
    }

    // Must be declared before world_, which is constructed with a reference to it.
    ManualClock clock_;
    World world_{clock_};
    Transform* player_ = nullptr;
    Transform* target_ = nullptr;
    GameObject* visual_ = nullptr;
    TargetArrow* arrow_ = nullptr;
};

TEST_F(NavigationArrowTest, RidesAboveThePlayerAndPointsFlatAtTheTarget) {
    const Vector3 playerSpots[] = {{0, 0, 0}, {30, 1, -12}};
    const Vector3 targetOffsets[] = {{20, 0, 0}, {0, 0, 20}, {-15, 0, -15}, {3, 8, -40}};
    for (Vector3 spot : playerSpots)
        for (Vector3 offset : targetOffsets) {
            player_->SetPosition(spot);
            target_->SetPosition(spot + offset);
            // One frame is enough because the arrow turns at once as long as turnSpeed is left at
            // its default.
            Frame();
            SCOPED_TRACE(::testing::Message() << "player " << spot << " target +" << offset);
            EXPECT_NEAR(Vector3::Distance(arrow_->transform().position(), spot + arrow_->offset),
                        0.0f, 1e-4f);
            EXPECT_NEAR(AngleToTarget(), 0.0f, 0.5f);
            EXPECT_NEAR(arrow_->transform().forward().y, 0.0f, 1e-4f);  // flat
            EXPECT_TRUE(arrow_->visible());
            EXPECT_TRUE(visual_->activeSelf());
        }
}

TEST_F(NavigationArrowTest, HidesWithinHideDistanceOrWithoutATargetAndComesBack) {
    // The straight-line distance is about 30, far beyond the limit of 5, yet the arrow must hide.
    target_->SetPosition({4, 30, 0});  // flat distance 4: height does not count
    Frame();
    EXPECT_FALSE(arrow_->visible());
    EXPECT_FALSE(visual_->activeSelf());

    target_->SetPosition({6, 0, 0});
    Frame();
    EXPECT_TRUE(visual_->activeSelf());
    EXPECT_NEAR(AngleToTarget(), 0.0f, 0.5f);

    arrow_->SetTarget(nullptr);
    Frame();
    EXPECT_FALSE(arrow_->visible());
    EXPECT_FALSE(visual_->activeSelf());
}

TEST_F(NavigationArrowTest, TurnSpeedLimitsHowFastItSwingsRound) {
    // Lines the arrow up first, so that the later jump of the target is a quarter turn.
    target_->SetPosition({0, 0, 20});
    Frame();
    arrow_->turnSpeed = 90.0f;  // degrees per second: 1.8 per 20 ms frame
    target_->SetPosition({20, 0, 0});
    Frame();
    EXPECT_NEAR(AngleToTarget(), 90.0f - 1.8f, 0.2f);
    // 60 frames allow 108 degrees, more than the 88.2 left, so the arrow must arrive and stop
    // without swinging past.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(AngleToTarget(), 0.0f, 0.5f);
}

}  // namespace
