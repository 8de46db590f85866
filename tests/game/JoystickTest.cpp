// The on-screen stick: dragging, clamping, the dead zone, release, and the look pad.
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/joystick/VirtualJoystick.h"

using namespace engine;

namespace {

// A 1280x720 canvas at scale 1. The stick's background is 200 wide with its middle at
// screen (240, 160), so its radius is 100.
class JoystickTest : public ::testing::Test {
  protected:
    JoystickTest() {
        GameObject& canvas = world_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& background = world_.CreateObject("Stick", &canvas);
        auto& rect = background.AddComponent<RectTransform>();
        // Offset from the canvas centre: 640 - 400 = 240 and 360 - 200 = 160, which is kMiddle.
        // Move one and the other must follow.
        rect.anchoredPosition = {-400, -200};
        rect.sizeDelta = {200, 200};
        background.AddComponent<Image>();
        GameObject& knob = world_.CreateObject("Knob", &background);
        knob_ = &knob.AddComponent<RectTransform>();
        knob_->sizeDelta = {80, 80};
        stick_ = &background.AddComponent<VirtualJoystick>();
        stick_->knob = knob_;
        Frame();
    }

    // Moves the clock on by 20 ms before stepping, so the step sees the new time.
    void Frame() {
        clock_.AdvanceMicros(20000);
        world_.Step();
    }
    // Uses finger id 1 throughout, so successive calls form one gesture, and runs a frame so the
    // stick reacts before the caller checks.
    void Touch(TouchPhase phase, Vector2 offsetFromMiddle) {
        input_.Touch(1, phase, kMiddle + offsetFromMiddle);
        Frame();
    }
    // Reads the default axis names; the look pad test renames them and so reads its axes itself.
    static Vector2 Axes() {
        return {Input::GetAxis("HorizontalJoystick"), Input::GetAxis("VerticalJoystick")};
    }

    static constexpr Vector2 kMiddle{240, 160};
    // Declaration order matters: world_ is built from clock_, and input_ is fetched from world_.
    ManualClock clock_;
    World world_{clock_};
    InputState& input_ = world_.Service<InputState>();
    RectTransform* knob_ = nullptr;
    VirtualJoystick* stick_ = nullptr;
};

TEST_F(JoystickTest, DragPublishesTheClampedOffsetAndReleaseReturnsTheKnob) {
    EXPECT_EQ(Axes(), Vector2(0, 0));
    Touch(TouchPhase::Began, {0, 0});
    EXPECT_TRUE(stick_->dragging());

    struct Case {
        Vector2 drag;
        Vector2 axes;
        Vector2 knob;
    };
    // The dead zone applies to the length of the drag, not to each axis. On the rim the length is
    // 1 and (1 - 0.1) / 0.9 = 1, so (-0.6, 0.8) comes through unchanged; per axis, 0.6 would
    // shrink to about 0.56. The knob follows the finger even inside the dead zone.
    const Case cases[] = {
        {{300, 0}, {1, 0}, {100, 0}},           // past the rim: clamped to the radius
        {{5, 0}, {0, 0}, {5, 0}},               // inside the dead zone
        {{0, -55}, {0, -0.5f}, {0, -55}},       // (0.55 - 0.1) / 0.9
        {{-60, 80}, {-0.6f, 0.8f}, {-60, 80}},  // on the rim, diagonally
    };
    // All cases belong to one unbroken drag, so each result must depend on the current offset
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << c.drag);
        Touch(TouchPhase::Moved, c.drag);
        EXPECT_NEAR(Axes().x, c.axes.x, 1e-4f);
        EXPECT_NEAR(Axes().y, c.axes.y, 1e-4f);
        EXPECT_NEAR(Vector2::Distance(knob_->anchoredPosition, c.knob), 0.0f, 1e-3f);
    }

    Touch(TouchPhase::Ended, {-60, 80});
    EXPECT_FALSE(stick_->dragging());
    EXPECT_EQ(Axes(), Vector2(0, 0));
    EXPECT_EQ(knob_->anchoredPosition, Vector2(0, 0));
}

TEST_F(JoystickTest, OnlyAPressInsideTheStickDragsIt) {
    // The background reaches 100 from its middle, so 150 misses it. Sliding onto it afterwards
    // must not start a drag.
    Touch(TouchPhase::Began, {150, 0});  // beside the background
    Touch(TouchPhase::Moved, {50, 0});
    EXPECT_FALSE(stick_->dragging());
    EXPECT_EQ(Axes(), Vector2(0, 0));

    // The mouse drags it like a finger.
    input_.MoveMouse(kMiddle);
    input_.PressMouseButton(0);
    Frame();
    // The pointer is now well off the background, yet the drag holds and the axis stops at 1.
    input_.MoveMouse(kMiddle + Vector2{0, 300});
    Frame();
    EXPECT_NEAR(Axes().y, 1.0f, 1e-4f);
    input_.ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST_F(JoystickTest, DisablingTheStickMidDragLetsGo) {
    Touch(TouchPhase::Began, {0, 0});
    Touch(TouchPhase::Moved, {100, 0});
    EXPECT_NEAR(Axes().x, 1.0f, 1e-4f);
    // No frame runs and no release is sent after this, so disabling must itself clear the axes and
    // the knob.
    stick_->SetEnabled(false);
    EXPECT_EQ(Axes(), Vector2(0, 0));
    EXPECT_EQ(knob_->anchoredPosition, Vector2(0, 0));
}

TEST_F(JoystickTest, ALookPadPublishesEachFramesMovementUnderItsOwnNames) {
    stick_->touchPad = true;
    stick_->horizontalAxis = "Camera X";
    stick_->verticalAxis = "Camera Y";
    Touch(TouchPhase::Began, {0, 0});
    Touch(TouchPhase::Moved, {20, -10});
    // A tenth of the frame's movement, 20 to 2 and -10 to -1, with no clamp to 1.
    EXPECT_NEAR(Input::GetAxis("Camera X"), 2.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Camera Y"), -1.0f, 1e-4f);
    EXPECT_EQ(knob_->anchoredPosition, Vector2(0, 0));
    // The finger is held away from the middle but has not moved, so the axis falls to 0 where a
    // stick would keep its value.
    Touch(TouchPhase::Stationary, {20, -10});
    EXPECT_EQ(Input::GetAxis("Camera X"), 0.0f);
    Touch(TouchPhase::Ended, {20, -10});
    EXPECT_EQ(Input::GetAxis("Camera Y"), 0.0f);
}

}  // namespace
