/*
 * Covers the chain that animates a human figure: FigureActionPicker chooses an action from cues,
 * HumanPoses gives the pose for an action and phase, and FigureMotion advances the phase and
 * blends when the action changes. Poses are judged by where they put the parts of the "human"
 * model, with y as height and z as forward. The limits are loose where only the look matters and
 * tight where a constant or a blend fixes the value.
 */
#include <gtest/gtest.h>

#include "engine/render/FigureActionPicker.h"
#include "engine/render/FigureDrawList.h"
#include "engine/render/FigureModelLibrary.h"
#include "engine/render/FigureMotion.h"
#include "engine/render/HumanPoses.h"

using namespace engine;

namespace {

const FigureModel& Human() {
    return *FigureModelLibrary::Shared().Find("human");
}

Vector3 PartAt(const FigurePose& pose, const std::string& part) {
    std::vector<FigureDrawItem> items;
    FigureDrawList::Append(Human(), pose, Matrix4x4::Identity(), items);
    return items.at(Human().Find(part)).world.MultiplyPoint3x4(Vector3::Zero());
}

// Positive when the left foot is ahead, negative when the right one is.
float Stride(FigureAction action, float phase) {
    const FigurePose pose = HumanPoses::PoseFor(action, phase);
    return PartAt(pose, "footL").z - PartAt(pose, "footR").z;
}

}  // namespace

TEST(FigurePosesTest, WalkAndRunSwingTheFeetInTurnTheRunWider) {
    EXPECT_GT(Stride(FigureAction::Walk, 0.25f), 0.3f);   // left foot ahead
    EXPECT_LT(Stride(FigureAction::Walk, 0.75f), -0.3f);  // right foot ahead
    // Passing the other, the swinging foot is lifted clear of the ground.
    const FigurePose passing = HumanPoses::PoseFor(FigureAction::Walk, 0.0f);
    EXPECT_GT(PartAt(passing, "footL").y, PartAt(passing, "footR").y + 0.05f);
    // Phase counts whole cycles, so 1.25 must give the same pose as 0.25.
    EXPECT_NEAR(Stride(FigureAction::Walk, 1.25f), Stride(FigureAction::Walk, 0.25f), 1e-4f);
    EXPECT_GT(Stride(FigureAction::Run, 0.25f), Stride(FigureAction::Walk, 0.25f) + 0.2f);
    // The arm swings against the leg on the same side.
    const FigurePose walk = HumanPoses::PoseFor(FigureAction::Walk, 0.25f);
    EXPECT_LT(PartAt(walk, "handL").z, PartAt(walk, "handR").z);
}

TEST(FigurePosesTest, SittingFallingAndJumpingPutTheBodyWhereTheyShould) {
    const FigurePose standing = HumanPoses::PoseFor(FigureAction::Idle, 0.0f);
    for (FigureAction seated : {FigureAction::Sit, FigureAction::Drive}) {
        const FigurePose pose = HumanPoses::PoseFor(seated, 0.0f);
        // Both seated actions lower the hips by the same constant.
        EXPECT_NEAR(PartAt(pose, "hips").y, PartAt(standing, "hips").y - HumanPoses::kSeatDrop,
                    1e-3f);
        EXPECT_GT(PartAt(pose, "lowerLegL").z, 0.3f);  // knees out in front
    }
    const FigurePose drive = HumanPoses::PoseFor(FigureAction::Drive, 0.0f);
    EXPECT_GT(PartAt(drive, "handR").z, 0.3f);  // on the wheel

    // A fall starts upright and ends lying on the back, head on the ground behind the feet.
    EXPECT_GT(PartAt(HumanPoses::PoseFor(FigureAction::Fall, 0.0f), "head").y, 1.5f);
    const FigurePose down = HumanPoses::PoseFor(FigureAction::Fall, 1.0f);
    EXPECT_LT(PartAt(down, "head").y, 0.35f);
    EXPECT_LT(PartAt(down, "head").z, PartAt(down, "footL").z - 1.0f);

    // Mid-jump the feet are drawn up under the body.
    const FigurePose jump = HumanPoses::PoseFor(FigureAction::Jump, 0.5f);
    EXPECT_GT(PartAt(jump, "footL").y, PartAt(standing, "footL").y + 0.15f);
}

TEST(FigurePosesTest, BlendGoesJointByJointFromOnePoseToTheOther) {
    FigurePose from, to;
    from.Turn("spine", 10.0f);
    to.Turn("spine", 50.0f);
    to.Turn("head", 40.0f);  // only in one of them: from as modelled
    to.rootOffset = {0.0f, -1.0f, 0.0f};
    const FigurePose half = FigurePose::Blend(from, to, 0.5f);
    // Halfway from 10 to 50 degrees is 30. The head is turned only in the second pose, so it
    // starts from 0 and reaches 20.
    EXPECT_NEAR(half.Joint("spine").eulerAngles().x, 30.0f, 0.01f);
    EXPECT_NEAR(half.Joint("head").eulerAngles().x, 20.0f, 0.01f);
    EXPECT_NEAR(half.rootOffset.y, -0.5f, 1e-6f);
    // Weights outside 0 to 1 are clamped: -1 gives the first pose, 3 gives the second, and nothing
    // overshoots.
    EXPECT_NEAR(FigurePose::Blend(from, to, -1.0f).Joint("spine").eulerAngles().x, 10.0f, 0.01f);
    EXPECT_NEAR(FigurePose::Blend(from, to, 3.0f).Joint("head").eulerAngles().x, 40.0f, 0.01f);
}

TEST(FigurePosesTest, MotionKeepsStepWithTheGroundAndBlendsIntoANewAction) {
    FigureMotion motion;
    // The arguments are the action, the seconds passed, the metres covered and the animator's
    // normalised time, where a negative value means that it gives none.
    motion.Step(FigureAction::Walk, 0.1f, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(motion.blendWeight(), 1.0f);  // the first pose is not blended from nothing
    motion.Step(FigureAction::Walk, 0.5f, FigureMotion::kWalkCycleMetres * 0.25f, -1.0f);
    // Walking phase comes from the ground covered, not from time: half a second passes, but a
    // quarter of a cycle's length moves it by 0.25. This keeps the feet from sliding.
    EXPECT_NEAR(motion.phase(), 0.25f, 1e-5f);
    const float walkingSpine = motion.pose().Joint("spine").eulerAngles().x;

    // Sitting down: a quarter of the blend later the hips are a quarter of the way down.
    const float step = FigureMotion::kBlendSeconds * 0.25f;
    motion.Step(FigureAction::Sit, step, 0.0f, -1.0f);
    EXPECT_NEAR(motion.blendWeight(), 0.25f, 1e-5f);
    // The old pose stays in the mix at the phase it had reached, 0.25, and weighs 0.75. The seated
    // pose weighs 0.25 and contributes a quarter of the seat drop.
    EXPECT_NEAR(motion.pose().rootOffset.y,
                0.75f * HumanPoses::PoseFor(FigureAction::Walk, 0.25f).rootOffset.y -
                    0.25f * HumanPoses::kSeatDrop,
                1e-4f);
    // Four more quarters would bring the weight to 1.25, so this also checks that it stops at 1.
    for (int i = 0; i < 4; ++i) motion.Step(FigureAction::Sit, step, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(motion.blendWeight(), 1.0f);
    EXPECT_NEAR(motion.pose().rootOffset.y, -HumanPoses::kSeatDrop, 1e-5f);
    EXPECT_NE(motion.pose().Joint("spine").eulerAngles().x, walkingSpine);

    // One-off moves follow the animator's normalised time when it gives one.
    motion.Step(FigureAction::Jump, 0.1f, 0.0f, 0.6f);
    EXPECT_FLOAT_EQ(motion.phase(), 0.6f);
    motion.Step(FigureAction::Jump, 0.1f, 0.0f, -1.0f);
    // Without an animator time the move runs on its own clock. Both jump steps count, 0.1 + 0.1 =
    // 0.2 seconds, although the first took its phase from the animator.
    EXPECT_NEAR(motion.phase(), 0.2f / FigureMotion::OneOffSeconds(FigureAction::Jump), 1e-5f);
}

TEST(FigurePosesTest, PickerReadsPoseStatePhysicsAirAndSpeedInThatOrder) {
    struct Case {
        FigureCues cues;
        FigureAction expected;
    };
    // Most cases set a weaker cue beside a stronger one to show which wins. A pose or state name
    // that matches no action, such as "nonsense" or "Locomotion", is passed over and the next cue
    // decides. A speed parameter of 0 still beats a measured speed of 5, so a parameter that was
    // given as 0 differs from one that was not given.
    const Case cases[] = {
        {{.fixedPose = "drive", .physicsDriven = true}, FigureAction::Drive},
        {{.fixedPose = "nonsense", .measuredSpeed = 1.0f}, FigureAction::Walk},
        {{.animatorState = "DogSit", .speedParameter = 4.0f}, FigureAction::Sit},
        {{.animatorState = "Fetch_Ball"}, FigureAction::Fetch},
        {{.animatorState = "Locomotion", .physicsDriven = true}, FigureAction::Ragdoll},
        {{.airborne = true, .measuredSpeed = 5.0f}, FigureAction::Jump},
        {{.speedParameter = 5.0f, .measuredSpeed = 0.0f}, FigureAction::Run},
        {{.speedParameter = 0.0f, .measuredSpeed = 5.0f}, FigureAction::Idle},
        {{.measuredSpeed = 1.4f}, FigureAction::Walk},
        {{.measuredSpeed = 0.05f}, FigureAction::Idle},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FigureActionPicker::Pick(cases[i].cues), cases[i].expected) << "case " << i;
}
