/*
 * Steps the showroom's camera rigs through time by hand and reads back their public fields. The
 * fixture builds a small world in code, with a selection, one vehicle, a camera rig and a canvas,
 * and advances it through a StepClock. A test starts a move or sets input first, then runs frames,
 * because the rigs react only as the world is stepped. Some limits are counted in frames and
 * others in seconds, so the choice between Frames and RealSeconds is part of what is being tested.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/cameras/CamRotate.h"
#include "game/cameras/CameraRotate.h"
#include "game/cameras/CarAngale.h"
#include "game/cameras/LookAtTargetSetter.h"
#include "game/cameras/ZVK_CameraRotation.h"
#include "game/frontend/ZVK_PlayerSelection.h"
#include "support/StepClock.h"

using engine::GameObject;
using engine::Mathf;

namespace {

// A showroom camera with a vehicle selection and one vehicle, at a chosen frame rate.
class ShowroomCameraTest : public ::testing::Test {
  protected:
    // May be called again inside a test to change the frame rate. It replaces the world, so
    // pointers taken from an earlier call are dead afterwards. The clock and the preference store
    // are kept.
    void SetUpWorld(int fps) {
        world = std::make_unique<engine::World>(clock);
        world->SetPreferenceStore(store.get());
        // The StepClock is given this particular world, so it has to be rebuilt together with it.
        frames = std::make_unique<testing_support::StepClock>(clock, *world, fps);
        selection = &world->CreateObject("Selection").AddComponent<ZVK_PlayerSelection>();
        vehicle = &world->CreateObject("Vehicle");
        vehicle->AddComponent<CarAngale>();
        selection->CurrentPlayer = vehicle;
        GameObject& cameraObject = world->CreateObject("Camera");
        cameraObject.transform().SetPosition({0, 2, -6});
        camera = &cameraObject.AddComponent<engine::Camera>();
        rig = &cameraObject.AddComponent<CameraRotate>();
        // No scene file is loaded here, so the links between the components are set by hand.
        rig->CameraObject = camera;
        canvas = &world->CreateObject("Ui").AddComponent<engine::CanvasGroup>();
        rig->_Canvas = canvas;
    }
    // At 60 frames per second a 20-frame glide lasts a third of a second.
    void SetUp() override { SetUpWorld(60); }
    engine::InputState& input() { return world->Service<engine::InputState>(); }

    // Declared before the world because members are destroyed in reverse order: the world holds a
    // raw pointer to the store and must go first.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<testing_support::StepClock> frames;
    // Owned by the world and reassigned by each SetUpWorld call.
    ZVK_PlayerSelection* selection = nullptr;
    GameObject* vehicle = nullptr;
    engine::Camera* camera = nullptr;
    CameraRotate* rig = nullptr;
    engine::CanvasGroup* canvas = nullptr;
};

// Twenty frames last 1 s at 20 fps but about 0.14 s at 144 fps. A glide driven by elapsed time
// would fail for at least two of the rates.
TEST_F(ShowroomCameraTest, GlideTakesExactlyTwentyFramesAtAnyFrameRate) {
    for (int fps : {20, 60, 144}) {
        SCOPED_TRACE(fps);
        SetUpWorld(fps);
        rig->Init();
        rig->SetMianPos();  // a second start in the same frame restarts the glide
        ASSERT_NE(world->Find("Cam Target"), nullptr);
        // Half the frames give half the angle, -71.45, so the yaw runs evenly from 0 at 7.145
        // degrees a frame.
        frames->Frames(10);
        EXPECT_NEAR(rig->xDeg, -142.9f / 2, 0.01f);
        // After 19 even steps the yaw is about -135.8 and the pitch about 7.9, both clearly short
        // of the end. This catches a glide that finishes early.
        frames->Frames(9);
        EXPECT_GT(rig->xDeg, -142.9f + 1.0f);
        EXPECT_LT(rig->yDeg, 8.3f - 0.1f);
        frames->Frames(1);
        EXPECT_NEAR(rig->xDeg, -142.9f, 1e-3f);
        EXPECT_NEAR(rig->yDeg, 8.3f, 1e-3f);
        frames->Frames(5);
        EXPECT_NEAR(rig->xDeg, -142.9f, 1e-3f);  // and stays there
    }
}

TEST_F(ShowroomCameraTest, VehicleLimitsClampTheDistanceAfterTheGlide) {
    rig->Init();
    frames->Frames(20);
    EXPECT_FLOAT_EQ(rig->desiredDistance, 4.5f);
    // The desired distance is already at its limit when the glide ends. The camera's real distance
    // is measured separately, after three more seconds and with a small tolerance.
    frames->RealSeconds(3);
    const auto target = rig->targetObject->position();
    EXPECT_NEAR((rig->transform().position() - target).magnitude(), 4.5f, 0.01f);
}

TEST_F(ShowroomCameraTest, ShowingAVehicleTurnsTheTurntableForOneSecond) {
    rig->SetMianPos();
    EXPECT_TRUE(selection->IsCutScene);
    // The two checks, at 0.95 s and 1.05 s, bracket the one second without depending on the exact
    // frame that clears the flag.
    frames->RealSeconds(0.95);
    EXPECT_TRUE(selection->IsCutScene);
    frames->RealSeconds(0.1);
    EXPECT_FALSE(selection->IsCutScene);
}

TEST_F(ShowroomCameraTest, PresetViewpointsFixTheDistanceLimits) {
    // One limit is enough per case because a preset sets the minimum and maximum distance to the
    // same value, which leaves no room to zoom.
    struct Case {
        const char* preset;
        float yaw, pitch, limit;
        bool rim;
    };
    // Presets are called by name, as the buttons call them. (A table of member-function
    // pointers here tripped a bogus misaligned-access report in g++ 12's sanitizer build.)
    const Case cases[] = {
        {"SetPlatePaintPos", 10.0f, 15.0f, 17.0f, false},
        {"SetGoPos", 0.0f, 13.2f, 5.0f, false},
        {"SetRimPos", -103.18f, 0.0f, 15.0f, true},
    };
    rig->Init();
    frames->Frames(20);
    // The presets run one after another on the same rig, so a glide starts from wherever the
    // previous one ended, not from the opening view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // A misspelt or unregistered name gives null here, and the assertion stops the test before
        // the call through it.
        const engine::MethodInfo* method = rig->Type().FindMethod(c.preset);
        ASSERT_NE(method, nullptr);
        method->invoke(*rig, engine::Value{});
        frames->Frames(20);
        EXPECT_NEAR(rig->xDeg, c.yaw, 1e-3f);
        EXPECT_NEAR(rig->yDeg, c.pitch, 1e-3f);
        EXPECT_FLOAT_EQ(rig->minDistance, c.limit);
        EXPECT_FLOAT_EQ(rig->maxDistance, c.limit);
        EXPECT_FLOAT_EQ(rig->desiredDistance, c.limit);
        EXPECT_EQ(rig->isrimSelect, c.rim);
    }
}

TEST_F(ShowroomCameraTest, DraggingKeepsPitchAndYawInTheirLimits) {
    rig->Init();
    frames->Frames(20);
    rig->OnBeginDrag(true);
    input().PressMouseButton(0);  // the drag's own press
    // The axes are pushed hard one way and then the other, so the pitch reaches both of its ends.
    // The range is checked after every frame, which also catches a brief overshoot.
    for (float axis : {50.0f, -50.0f}) {
        input().SetAxisOverride("Mouse Y", axis);
        input().SetAxisOverride("Mouse X", axis);
        for (int i = 0; i < 30; ++i) {
            frames->Frames(1);
            EXPECT_GE(rig->yDeg, -80.0f);
            EXPECT_LE(rig->yDeg, 80.0f);
            EXPECT_GE(rig->xDeg, -360.0f);
            EXPECT_LE(rig->xDeg, 360.0f);
        }
        // The pitch moves against the axis: a positive Mouse Y ends at -80 and a negative one at
        // 80.
        EXPECT_FLOAT_EQ(rig->yDeg, axis > 0 ? -80.0f : 80.0f);
    }
}

TEST_F(ShowroomCameraTest, OnlyAHeldPointerOrTheRightStickTurnsTheView) {
    rig->Init();
    frames->Frames(20);
    rig->OnBeginDrag(true);
    input().SetAxisOverride("Mouse X", 5.0f);  // a desktop mouse moving with no button held
    const float yaw = rig->xDeg;
    frames->Frames(5);
    EXPECT_FLOAT_EQ(rig->xDeg, yaw);

    input().PressMouseButton(0);
    frames->Frames(1);
    EXPECT_GT(rig->xDeg, yaw);
    // Button and mouse axis are both cleared, so no mouse input is left to explain the turn that
    // the stick must cause next.
    input().ReleaseMouseButton(0);
    input().SetAxisOverride("Mouse X", 0.0f);

    const float held = rig->xDeg;
    input().SetGamepadAxis(engine::GamepadAxis::RightX, 1.0f);
    frames->Frames(1);
    EXPECT_GT(rig->xDeg, held);
}

TEST_F(ShowroomCameraTest, ClampAngleWrapsOnceThenClamps) {
    // -370 gains one full turn and becomes -10. Without the wrap it would be clamped to -360.
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(-370, -360, 360), -10);
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(370, -360, 360), 10);
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(100, -80, 80), 80);
    // The wrap comes first, -450 + 360 = -90, and the clamp then raises that to -80.
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(-450, -80, 80), -80);
}

TEST_F(ShowroomCameraTest, DragFadesTheUiPerFrameAndNarrowsTheViewPerSecond) {
    rig->OnBeginDrag(true);
    // The fade takes 20 frames, so one frame before the end the canvas must still be faintly
    // visible.
    frames->Frames(19);
    EXPECT_GT(canvas->alpha, 0.0f);
    frames->Frames(1);
    EXPECT_NEAR(canvas->alpha, 0.0f, 1e-5f);
    frames->RealSeconds(1.5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);

    rig->OnBeginDrag(false);
    frames->Frames(19);
    EXPECT_LT(canvas->alpha, 1.0f);
    frames->Frames(1);
    EXPECT_NEAR(canvas->alpha, 1.0f, 1e-5f);
    EXPECT_FALSE(rig->isDragging);
    // The 20 frames above already took a third of a second, so this completes half a second since
    // the release. At 10 degrees per second the view has widened from 50 to 55.
    frames->RealSeconds(0.5 - 20.0 / 60);
    EXPECT_NEAR(camera->fieldOfView, 55.0f, 0.01f);
    // Another full second would pass 60 at that rate, so this also checks that the widening stops
    // there.
    frames->RealSeconds(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(ShowroomCameraTest, TurntableRigsTurnOppositeWaysForTheSameDrag) {
    GameObject& spinTarget = world->CreateObject("SpinTarget");
    GameObject& turnTarget = world->CreateObject("TurnTarget");
    auto& spin = world->CreateObject("Spin").AddComponent<CamRotate>();
    spin.target = &spinTarget.transform();
    spin.Drag(true);
    auto& turn = world->CreateObject("Turn").AddComponent<ZVK_CameraRotation>();
    turn.target = &turnTarget.transform();

    // The pointer is placed and pressed for one frame first, which gives both rigs a starting
    // point. The later move of 50 pixels then turns them 10 degrees, or 0.2 per pixel.
    input().MoveMouse({100, 300});
    input().PressMouseButton(0);
    frames->Frames(1);
    input().MoveMouse({150, 300});
    frames->Frames(1);
    // DeltaAngle gives the signed shortest difference, so a yaw reported as 350 still reads as
    // -10.
    EXPECT_NEAR(Mathf::DeltaAngle(0, spinTarget.transform().eulerAngles().y), 10.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, turnTarget.transform().eulerAngles().y), -10.0f, 1e-3f);

    // Released, both spin by themselves.
    input().ReleaseMouseButton(0);
    // Set only after the drag has been measured. Sixty frames add 30 degrees to each, taking 10 to
    // 40 and -10 to 20, so unlike the drag the idle spin goes the same way in both rigs.
    spin.speed = 30.0f;
    turn.speed = 30.0f;
    frames->Frames(60);
    EXPECT_NEAR(Mathf::DeltaAngle(0, spinTarget.transform().eulerAngles().y), 40.0f, 0.6f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, turnTarget.transform().eulerAngles().y), 20.0f, 0.6f);
}

TEST_F(ShowroomCameraTest, MainMenuFlagsStopTheDrag) {
    GameObject& spinTarget = world->CreateObject("SpinTarget");
    GameObject& turnTarget = world->CreateObject("TurnTarget");
    auto& spin = world->CreateObject("Spin").AddComponent<CamRotate>();
    spin.target = &spinTarget.transform();
    spin.Drag(true);
    // Raised after Drag(true), so the flag has to win over a drag that has already been allowed.
    spin.ismainmenu = true;
    auto& turn = world->CreateObject("Turn").AddComponent<ZVK_CameraRotation>();
    turn.target = &turnTarget.transform();
    turn.ExitMainMenu(true);
    // One degree per frame at 60 fps, which makes 2 degrees over the two frames below. A drag that
    // got through would pull the yaw 10 degrees the other way.
    turn.speed = 60.0f;

    input().MoveMouse({100, 300});
    input().PressMouseButton(0);
    frames->Frames(1);
    input().MoveMouse({150, 300});
    frames->Frames(1);
    EXPECT_FLOAT_EQ(spin.MultipleValue, 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, spinTarget.transform().eulerAngles().y), 0.0f, 1e-3f);
    // The flagged rig ignores the pointer and keeps spinning by itself.
    EXPECT_NEAR(Mathf::DeltaAngle(0, turnTarget.transform().eulerAngles().y), 2.0f, 1e-3f);
}

TEST_F(ShowroomCameraTest, LookAtSetterRetargetsTheConstraint) {
    GameObject& cutSceneCamera = world->CreateObject("CutScene");
    auto& constraint = cutSceneCamera.AddComponent<engine::LookAtConstraint>();
    auto& setter = cutSceneCamera.AddComponent<LookAtTargetSetter>();
    GameObject& other = world->CreateObject("Other");
    // The second call must replace the first source, not add to it, and the null call must leave
    // the current target alone.
    setter.SetTarget(vehicle);
    setter.SetTarget(&other);
    setter.SetTarget(nullptr);
    ASSERT_EQ(constraint.sourceCount(), 1);
    EXPECT_EQ(constraint.sources[0], &other.transform());
}

}  // namespace
