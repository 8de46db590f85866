// The walking character on a flat static ground: speeds, turning, gravity, jumps and walls.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "packages/character/CharacterMotor.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"

using namespace engine;

namespace {

// Puts a character on a large flat ground and lets it settle, so tests start with it standing at
// the origin. Input stays as set until it is changed, which lets a test give a direction once and
// then run for seconds.
class CharacterControllerTest : public ::testing::Test {
  protected:
    CharacterControllerTest() {
        Box("Ground", {0, -0.5f, 0}, {80, 1, 80});  // top at y = 0
        GameObject& player = world_.CreateObject("Player");
        player.AddComponent<CharacterMotor>();
        controller_ = &player.AddComponent<ThirdPersonController>();
        motor_ = player.GetComponent<CharacterMotor>();
        // Nothing here adds the input component: it has to be on the player once the controller
        // has been added.
        input_ = player.GetComponent<ThirdPersonInput>();
        Seconds(0.2f);  // settle on the ground
    }

    GameObject& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& box = world_.CreateObject(name);
        box.transform().SetPosition(position);
        box.AddComponent<BoxCollider>().size = size;
        return box;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_.Step();
        }
    }
    // Rounded and not cut off, since a float division such as 0.2 / 0.02 may land just below a
    // whole number and lose a frame.
    void Seconds(float seconds) { Frames(Mathf::RoundToInt(seconds / 0.02f)); }
    Vector3 Position() const { return controller_->transform().position(); }
    float Yaw() const { return controller_->transform().eulerAngles().y; }
    // Ground distance covered in one second of steady walking, after speeding up.
    float DistanceInOneSecond() {
        // The speeding-up is left out of the measurement, so the distance over the next second
        // equals the steady speed.
        Seconds(0.5f);
        Vector3 start = Position();
        Seconds(1.0f);
        Vector3 end = Position();
        // Height is ignored, so settling or stepping does not count as walking.
        return Vector2(end.x - start.x, end.z - start.z).magnitude();
    }

    ManualClock clock_;
    World world_{clock_};
    ThirdPersonController* controller_ = nullptr;
    CharacterMotor* motor_ = nullptr;
    ThirdPersonInput* input_ = nullptr;
};

TEST_F(CharacterControllerTest, WalksAtMoveSpeedSprintsFasterAndStandsStillAtSpeedZero) {
    EXPECT_TRUE(controller_->Grounded());
    input_->MoveInput({0, 1});
    EXPECT_NEAR(DistanceInOneSecond(), 2.0f, 0.08f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.0f, 0.02f);

    input_->SprintInput(true);
    EXPECT_NEAR(DistanceInOneSecond(), controller_->SprintSpeed, 0.2f);

    // The HUD hiding freezes the character, even with sprint still held.
    controller_->MoveSpeed = 0.0f;
    // The half second inside the helper covers the slowing down as well, so even a character that
    // brakes gradually has to be at rest by then.
    EXPECT_LT(DistanceInOneSecond(), 0.01f);
    input_->SprintInput(false);
    controller_->MoveSpeed = 2.0f;
    EXPECT_NEAR(DistanceInOneSecond(), 2.0f, 0.08f);

    input_->MoveInput({0, 0});
    EXPECT_LT(DistanceInOneSecond(), 0.01f);
}

TEST_F(CharacterControllerTest, MovesAndTurnsRelativeToTheCameraYaw) {
    // The move is given relative to the camera, and the expected direction and yaw are in the
    // world. Right of a camera looking south is west, so the last row expects -x and a yaw of 270.
    struct Case {
        float cameraYaw;
        Vector2 move;
        Vector3 expectedDirection;
        float expectedYaw;
    };
    const Case cases[] = {
        {0.0f, {0, 1}, {0, 0, 1}, 0.0f},    // forward, camera looking north
        {90.0f, {0, 1}, {1, 0, 0}, 90.0f},  // forward, camera looking east
        {90.0f, {-1, 0}, {0, 0, 1}, 0.0f},  // left of a camera looking east is north
        {180.0f, {1, 0}, {-1, 0, 0}, 270.0f},
    };
    GameObject& camera = world_.CreateObject("Camera");
    controller_->CameraTransform = &camera.transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "camera yaw " << c.cameraYaw << " move " << c.move);
        camera.transform().SetEulerAngles({20.0f, c.cameraYaw, 0.0f});  // pitch plays no part
        input_->MoveInput(c.move);
        // One second for turning round from the previous case and picking up speed; only the half
        // second after it is measured.
        Seconds(1.0f);
        Vector3 start = Position();
        Seconds(0.5f);
        Vector3 travel = Position() - start;
        EXPECT_NEAR(Vector3::Angle(travel, c.expectedDirection), 0.0f, 1.0f);
        // Compared as the shortest turn between the two angles, so 359.9 and 0 count as 0.1 apart.
        EXPECT_NEAR(Mathf::DeltaAngle(Yaw(), c.expectedYaw), 0.0f, 1.0f);
    }
}

TEST_F(CharacterControllerTest, FallsUnderGravityOntoTheGroundAndStandsThere) {
    controller_->transform().SetPosition({0, 3, 0});
    // 0.1 s is long enough to have left the ground check behind but too short to land from 3 m.
    Seconds(0.1f);
    EXPECT_FALSE(controller_->Grounded());
    EXPECT_LT(Position().y, 3.0f);
    EXPECT_LT(motor_->velocity().y, 0.0f);
    Seconds(1.5f);
    EXPECT_TRUE(controller_->Grounded());
    EXPECT_NEAR(Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(motor_->velocity().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, JumpsOncePerPressToItsJumpHeightAndLands) {
    // A take-off is a frame that is not grounded after one that was, so it has to be sampled every
    // frame. The starting state is read first: when called in mid-air, the coming landing is not
    // counted. The highest point goes out through peak.
    auto jumpAndCountTakeOffs = [&](float seconds, float& peak) {
        int takeOffs = 0;
        bool wasGrounded = controller_->Grounded();
        peak = Position().y;
        for (int i = 0; i < Mathf::RoundToInt(seconds / 0.02f); ++i) {
            Frames(1);
            peak = Mathf::Max(peak, Position().y);
            if (wasGrounded && !controller_->Grounded()) ++takeOffs;
            wasGrounded = controller_->Grounded();
        }
        return takeOffs;
    };
    float peak = 0.0f;
    input_->JumpInput(true);  // pressed and never released
    EXPECT_EQ(jumpAndCountTakeOffs(2.0f, peak), 1);
    EXPECT_NEAR(peak, motor_->jumpHeight, 0.1f);
    EXPECT_TRUE(controller_->Grounded());
    EXPECT_NEAR(Position().y, 0.0f, 0.02f);

    // A press in mid-air is dropped, not kept for the landing.
    input_->JumpInput(true);
    // 0.2 s after the press the character is still in the air, which is checked before the second
    // press is made.
    Frames(10);
    EXPECT_FALSE(controller_->Grounded());
    input_->JumpInput(true);
    // The two seconds include the landing, so a press that had been kept would show up as a
    // take-off.
    EXPECT_EQ(jumpAndCountTakeOffs(2.0f, peak), 0);
    EXPECT_TRUE(controller_->Grounded());

    // The dropped press must not block the next one made on the ground.
    input_->JumpInput(true);
    EXPECT_EQ(jumpAndCountTakeOffs(2.0f, peak), 1);
}

TEST_F(CharacterControllerTest, WallsStopTheCharacterAndItSlidesAlongThem) {
    Box("Wall", {0, 1.5f, 3.25f}, {20, 3, 0.5f});  // its face at z = 3
    input_->MoveInput({0, 1});
    input_->SprintInput(true);
    Seconds(3.0f);
    // The character's centre stops one radius before the wall's face. The upper bound allows 0.02
    // of overlap, and the lower one shows it really reached the wall.
    EXPECT_LT(Position().z, 3.0f - motor_->radius + 0.02f);
    EXPECT_GT(Position().z, 3.0f - motor_->radius - 0.1f);

    // Pushing diagonally into it slides sideways along its face.
    input_->MoveInput({0.7071f, 0.7071f});
    float x = Position().x;
    Seconds(1.0f);
    // Only the part of the push that runs into the wall may be lost; movement along the face has
    // to go on.
    EXPECT_GT(Position().x - x, 1.5f);
    EXPECT_LT(Position().z, 3.0f - motor_->radius + 0.02f);
}

TEST_F(CharacterControllerTest, ClimbsAStepLowerThanItsStepOffsetButNotATallerLedge) {
    // The two obstacles stand in separate lanes, x from -4 to -2 and from 2 to 4, so a walk
    // straight ahead meets just one.
    Box("Step", {-3, 0.1f, 4}, {2, 0.2f, 4});  // 0.2 m high, from z = 2
    Box("Ledge", {3, 0.4f, 4}, {2, 0.8f, 4});  // 0.8 m high, from z = 2
    controller_->transform().SetPosition({-3, 0, 0});
    input_->MoveInput({0, 1});
    Seconds(2.0f);
    // Two seconds at walking speed cover at most 4 m, so the character is still on the step, which
    // reaches from z = 2 to 6.
    EXPECT_GT(Position().z, 2.5f);
    EXPECT_NEAR(Position().y, 0.2f, 0.03f);
    EXPECT_TRUE(controller_->Grounded());

    // The forward input from above still holds, so the same walk is repeated in the other lane.
    controller_->transform().SetPosition({3, 0, 0});
    Seconds(2.0f);
    EXPECT_LT(Position().z, 2.0f);
    EXPECT_NEAR(Position().y, 0.0f, 0.03f);
}

TEST_F(CharacterControllerTest, DrivesTheAnimatorParametersItsControllerDeclares) {
    auto states = std::make_shared<AnimatorController>("Walker");
    states->AddFloat("Speed").AddFloat("MotionSpeed").AddBool("Grounded").AddBool("Jump");
    states->AddBool("FreeFall");
    states->AddState("Locomotion");
    // Added after the controller has already been running, so the controller has to notice an
    // animator that arrives late.
    Animator& animator = controller_->gameObject().AddComponent<Animator>();
    animator.SetController(states);

    input_->MoveInput({0, 0.5f});  // half a push: half the walking speed
    Seconds(1.0f);
    // Half of the walking speed of 2; MotionSpeed carries the strength of the push itself, 0.5.
    EXPECT_NEAR(animator.GetFloat("Speed"), 1.0f, 0.01f);
    EXPECT_NEAR(animator.GetFloat("MotionSpeed"), 0.5f, 0.01f);
    EXPECT_TRUE(animator.GetBool("Grounded"));

    input_->MoveInput({0, 0});
    controller_->transform().SetPosition({0, 5, 0});  // off a height: falling, not jumping
    // Far enough into the drop from 5 m for it to count as falling, and still before the landing.
    Seconds(0.3f);
    EXPECT_TRUE(animator.GetBool("FreeFall"));
    EXPECT_FALSE(animator.GetBool("Jump"));
    EXPECT_FALSE(animator.GetBool("Grounded"));

    Seconds(1.5f);
    EXPECT_TRUE(animator.GetBool("Grounded"));
    EXPECT_FALSE(animator.GetBool("FreeFall"));
    input_->JumpInput(true);
    // 0.1 s after take-off the character is still rising, so this must show as a jump and not yet
    // as a fall.
    Frames(5);
    EXPECT_TRUE(animator.GetBool("Jump"));
    EXPECT_FALSE(animator.GetBool("FreeFall"));
}

}  // namespace
