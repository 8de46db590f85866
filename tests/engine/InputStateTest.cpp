/*
 * Feeds raw device events into a world's InputState, steps whole frames and checks what game code
 * then reads through the static Input calls. Keys, buttons, wheel, pointer and touches are
 * collected between frames and become visible when the next frame starts, so the tests feed first,
 * step, then read. Virtual axes and axis overrides are the exception: they are read back with no
 * frame in between. The name table is tested on its own, without a world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"
#include "engine/input/PlayerInput.h"
#include "engine/log/LogCapture.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// Frames at 60 per second, so a held key moves a smoothed axis by 3/60 = 0.05 a frame.
class InputStateTest : public ::testing::Test {
  protected:
    // Declaration order matters here: members are built top to bottom, the world takes the clock,
    // the frame stepper takes both, and the reference is bound to a service inside the finished
    // world. Destruction runs the other way, so the clock outlives its users.
    ManualClock clock_;
    World world_{clock_};
    testing_support::StepClock frames_{clock_, world_};
    InputState& input_ = world_.Service<InputState>();
};

TEST_F(InputStateTest, KeyEdgesLastExactlyOneFrame) {
    input_.PressKey(KeyCode::Space);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));  // fed keys wait for the next frame
    frames_.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Named buttons follow the same edges as the keys behind them. Space drives "Jump" here, and
    // gamepad A drives it too in a later test.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    frames_.Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));

    // The release shows as an up edge for one frame, and in that same frame GetKey already reads
    // false.
    input_.ReleaseKey(KeyCode::Space);
    frames_.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    frames_.Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // A press and release between two frames is still seen, as one frame with both edges.
    input_.PressMouseButton(0);
    input_.ReleaseMouseButton(0);
    frames_.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    // The held state is what remains at the end of the queued events, so after press and release
    // it is false although both edges are reported.
    EXPECT_FALSE(Input::GetMouseButton(0));
    frames_.Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputStateTest, WheelStepsAddUpUntilTheNextFrameAndLastOneFrame) {
    input_.ScrollMouse(1.0f);
    input_.ScrollMouse(2.0f);
    // Steps still waiting for a frame read as zero; the next frame then shows 1 + 2 = 3, and the
    // one after it is back to zero without any further event.
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
    frames_.Frames(1);
    EXPECT_EQ(Input::mouseScrollDelta().y, 3.0f);
    frames_.Frames(1);
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
}

TEST_F(InputStateTest, GamepadButtonsLatchLikeKeysAndAxesClampToTheirRange) {
    input_.PressGamepadButton(GamepadButton::A);
    // Triggers run from 0 to 1, so 2 becomes 1 and -1 becomes 0. A stick axis also has a negative
    // half, which is why -0.5 passes through unchanged.
    input_.SetGamepadAxis(GamepadAxis::RightTrigger, 2.0f);
    input_.SetGamepadAxis(GamepadAxis::LeftTrigger, -1.0f);
    input_.SetGamepadAxis(GamepadAxis::LeftX, -0.5f);
    frames_.Frames(1);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);  // the stick beats resting keys
    frames_.Frames(1);
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    // ReleaseAll works like separate releases: the held button still gets its up edge in the next
    // frame, and the stick returns to rest without an event of its own.
    input_.ReleaseAll();
    frames_.Frames(1);
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST(InputNamesTest, EveryKeyAndPadInputHasOneNameThatParsesBack) {
    std::vector<std::string_view> names = InputNames::AllKeyNames();
    // The list leaves out the enum's entry 0, so it is one shorter than Count and names[i] belongs
    // to the key with value i + 1. A key added without a name, or names out of enum order, breaks
    // this loop.
    ASSERT_EQ(names.size(), static_cast<size_t>(KeyCode::Count) - 1);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty()) << i;
        EXPECT_EQ(InputNames::ParseKey(names[i]), static_cast<KeyCode>(i + 1)) << names[i];
    }
    // Short forms parse as well, and a name that fits both sides, such as "shift", means the left
    // key.
    EXPECT_EQ(InputNames::ParseKey("esc"), KeyCode::Escape);
    EXPECT_EQ(InputNames::ParseKey("1"), KeyCode::Alpha1);
    EXPECT_EQ(InputNames::ParseKey("shift"), KeyCode::LeftShift);
    EXPECT_FALSE(InputNames::ParseKey("None"));
    EXPECT_FALSE(InputNames::ParseKey("Hyper"));
    // Labels are for display and may be shorter than the key's own name, so both shift and digit
    // keys lose their prefix.
    EXPECT_EQ(InputNames::KeyLabel(KeyCode::LeftShift), "Shift");
    EXPECT_EQ(InputNames::KeyLabel(KeyCode::Alpha3), "3");
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
        auto button = static_cast<GamepadButton>(b);
        EXPECT_EQ(InputNames::ParseGamepadButton(InputNames::GamepadButtonName(button)), button);
    }
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
        auto axis = static_cast<GamepadAxis>(a);
        EXPECT_EQ(InputNames::ParseGamepadAxis(InputNames::GamepadAxisName(axis)), axis);
    }
    EXPECT_EQ(InputNames::ParseGamepadButton("dpadup"), GamepadButton::DPadUp);
    EXPECT_FALSE(InputNames::ParseGamepadAxis("Throttle"));
}

// The smoothed axis gains 0.05 a frame: 0.05 after 1 frame, 0.55 after 11, and at 26 frames the
// sum of 1.3 is held at exactly 1. The raw axis jumps to 1 in the first frame.
TEST_F(InputStateTest, HorizontalRampsTowardsHeldKeysAndSnapsOnReversal) {
    input_.PressKey(KeyCode::D);
    frames_.Frames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    frames_.Frames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.55f, 1e-3f);
    frames_.Frames(15);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    input_.ReleaseKey(KeyCode::D);
    input_.PressKey(KeyCode::LeftArrow);  // reversing starts from rest, not from +1
    frames_.Frames(1);
    // From +1 a plain ramp would give 0.95 here. The snap resets the axis to 0 before the step, so
    // one frame gives -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);

    input_.ReleaseKey(KeyCode::LeftArrow);  // gravity brings it back at the same rate
    frames_.Frames(1);
    // One step of 0.05 cancels the -0.05. The exact comparison also demands that the return stops
    // at zero and does not swing past it.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputStateTest, RawAxesReadMinusOneZeroOrOne) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Letters and arrows feed the same axes, and opposite keys cancel even across the two sets: S
    // with the up arrow gives vertical 0, while D still gives horizontal 1.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::DownArrow, KeyCode::LeftArrow}, -1, -1},
        {{KeyCode::S, KeyCode::UpArrow, KeyCode::D}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.size());
        // Keys held by the previous case are let go before the new ones are pressed, and one frame
        // applies both, so no case depends on the one before it.
        input_.ReleaseAll();
        for (KeyCode k : c.held) input_.PressKey(k);
        frames_.Frames(1);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    }
}

TEST_F(InputStateTest, AxesAreReadByNameFromEverySource) {
    LogCapture log;
    Input::SetVirtualAxis("HorizontalJoystick", 0.4f);  // what an on-screen joystick writes
    EXPECT_FLOAT_EQ(Input::GetAxis("HorizontalJoystick"), 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("HorizontalJoystick"), 0.4f);

    // A stick publishing under a built-in name is read while the keys are idle; whichever of
    // the two is stronger wins.
    Input::SetVirtualAxis("Horizontal", 0.9f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.9f);
    input_.PressKey(KeyCode::A);
    frames_.Frames(1);
    // Strength is compared by size without sign: the key's -1 beats the stick's 0.9, which is
    // still published.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    input_.ReleaseKey(KeyCode::A);
    frames_.Frames(1);
    // The virtual axis still holds 0.9 here, so the weaker -0.3 wins by precedence, not by
    // strength.
    input_.SetAxisOverride("Horizontal", -0.3f);  // a script's override comes before both
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.3f);
    input_.ClearAxisOverride("Horizontal");
    // Clearing the override would bring the stick's 0.9 back; a virtual axis keeps its value until
    // it is written again, so it is zeroed by hand.
    Input::SetVirtualAxis("Horizontal", 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    input_.MoveMouse({100, 100});
    frames_.Frames(1);  // where the pointer appears is not a movement
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    input_.MoveMouse({110, 95});
    frames_.Frames(1);
    // Movement is scaled by 0.1: 100 to 110 gives 1.0, and 100 to 95 gives -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    frames_.Frames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // An unknown axis reads as 0 on each call but is reported once per name, so a lookup made
    // every frame does not flood the log.
    EXPECT_EQ(Input::GetAxis("Camera Z"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Camera Z"), 0.0f);
    EXPECT_EQ(log.Count("no axis named \"Camera Z\""), 1);
}

// GetTouch takes a position in the list of current touches, not a finger id. The id stays with the
// finger while its index can change.
TEST_F(InputStateTest, TouchesGoThroughTheirPhasesFrameByFrame) {
    input_.Touch(3, TouchPhase::Began, {100, 200});
    frames_.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::Zero());

    // With no new event a resting finger leaves Began by itself.
    frames_.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    input_.Touch(3, TouchPhase::Moved, {110, 200});
    input_.Touch(3, TouchPhase::Moved, {130, 190});
    input_.Touch(5, TouchPhase::Began, {600, 300});  // a second finger
    frames_.Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
    // Both moves fall into one frame, so the last position counts and the delta spans from the
    // previous frame: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    input_.Touch(3, TouchPhase::Ended, {130, 190});
    frames_.Frames(1);
    // An ended touch stays listed for one frame so that it can be read. After that it is dropped,
    // and finger 5 moves from index 1 to index 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    frames_.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    // A quick tap between two frames still shows Began, then Ended.
    input_.Touch(7, TouchPhase::Began, {10, 10});
    input_.Touch(7, TouchPhase::Ended, {10, 10});
    // The end is held back for a frame, since a touch shows one phase at a time. Finger 5 is still
    // down at index 0, so the tap is at index 1.
    frames_.Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    frames_.Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    frames_.Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputStateTest, PlayerInputFollowsTheDeviceUntilTheSwitchIsTurnedOff) {
    auto& player = world_.CreateObject("Player").AddComponent<PlayerInput>();
    input_.Touch(0, TouchPhase::Began, {5, 5});
    frames_.Frames(1);
    EXPECT_EQ(player.currentControlScheme, PlayerInput::kTouchScheme);

    input_.Touch(0, TouchPhase::Ended, {5, 5});
    // The first frame shows the touch as Ended and the second removes it, so no touch is active
    // when the key arrives.
    frames_.Frames(2);
    player.DisableAutoSwitchControlSchemes();
    input_.PressKey(KeyCode::W);
    frames_.Frames(1);
    // The keyboard press would otherwise be a change of device; with switching off, the scheme
    // stays where the touch put it.
    EXPECT_EQ(player.currentControlScheme, PlayerInput::kTouchScheme);
    EXPECT_TRUE(player.neverAutoSwitchControlSchemes);
}

}  // namespace
