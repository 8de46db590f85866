// Desktop play on the HUD: keys press the HUD buttons that are there to press, the buttons show
// their keys, rebinding moves both, and the mouse turns the camera by right-drag or captured.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/player/DesktopControls.h"
#include "game/player/GameActions.h"
#include "packages/camerarig/OrbitCameraRig.h"
#include "packages/character/ThirdPersonInput.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector2;

namespace {

// Stands in for the HUD's handlers: DesktopControls finds buttons by the handler they call.
class DesktopProbe : public engine::Component {
  public:
    // Counts of handler calls, so a test can tell one press from a repeated one.
    int getIns = 0;
    int throws = 0;
    void GetIn(bool) { ++getIns; }
    void ThrowInput(bool) { ++throws; }
};

// Makes the handlers reachable by name. The scene text names the component and its methods as
// strings, so these names must match the ones passed to Button().
HT_REFLECT(DesktopProbe, engine::Component) {
    type.Method("GetIn", &DesktopProbe::GetIn);
    type.Method("ThrowInput", &DesktopProbe::ThrowInput);
}

// JSON for a HUD button whose onClick calls `method` on the probe of the object named HUD. Buttons
// are 120 wide, so x values of 400 and 540 leave a gap of 20 between the two.
std::string Button(const char* name, const char* method, int x, bool active) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [)" +
           std::to_string(x) +
           R"(, -250], "sizeDelta": [120, 80]}},
             {"type": "Image"},
             {"type": "Button", "fields": {"onClick": [
               {"target": "HUD", "component": "DesktopProbe", "method": ")" +
           method + R"(", "arg": true}]}}]})";
}

// A walking character whose camera target turns with the look input, the HUD's on-foot panel
// with a get-in and a throw button, and a dialog (inactive) with an opaque backdrop over them.
std::string SceneJson() {
    // Dialog is listed after TpsControle and has the full canvas size of 1280 by 720, so once
    // active it lies over both buttons. GetIn starts inactive and Throw active. The ground box is
    // 1 high and placed at -0.5, which puts its top at height 0.
    return R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
      {"name": "Hero", "tag": "Player",
       "components": [{"type": "CharacterMotor"},
                      {"type": "ThirdPersonInput", "fields": {"readDeviceInput": true}},
                      {"type": "ThirdPersonController",
                       "fields": {"CameraTarget": {"ref": "Hero/CameraTarget"}}}],
       "children": [{"name": "CameraTarget", "position": [0, 1.5, 0]}]},
      {"name": "Camera", "position": [0, 2, -4], "components": [
        {"type": "OrbitCameraRig", "fields": {"followTarget": {"ref": "Hero"},
                                              "startBehindTarget": false}}]},
      {"name": "Managers", "components": [
        {"type": "ZVK_UiManager", "fields": {"TpsControle": {"ref": "HUD/TpsControle"}}}]},
      {"name": "HUD",
       "components": [{"type": "RectTransform"},
                      {"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}},
                      {"type": "DesktopProbe"}, {"type": "DesktopControls"}],
       "children": [
        {"name": "TpsControle", "components": [{"type": "RectTransform", "fields": {
           "sizeDelta": [1280, 720]}}], "children": [)" +
           Button("GetIn", "GetIn", 400, false) + "," + Button("Throw", "ThrowInput", 540, true) +
           R"(]},
        {"name": "Dialog", "active": false, "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [1280, 720]}}, {"type": "Image"}]}]}
    ]})";
}

class DesktopControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed load stops the test before its body runs, and the first load error is printed
        // as the reason.
        ASSERT_TRUE(session.LoadSceneText(SceneJson(), "desktop.json"))
            << (session.loadErrors().empty() ? "" : session.loadErrors().front());
        session.RunFrames(2);
    }
    GameObject& Object(const char* path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    DesktopProbe& Probe() { return *Object("HUD").GetComponent<DesktopProbe>(); }
    // Raw device input goes in here, so keys and mouse take the same path through the game's input
    // code as in play.
    engine::InputState& Device() { return session.world().Service<engine::InputState>(); }
    // One frame with the key down and one with it up, so that a following Press of the same key
    // counts as a new press.
    void Press(KeyCode key) {
        Device().PressKey(key);
        session.RunFrames(1);
        Device().ReleaseKey(key);
        session.RunFrames(1);
    }
    // Looks for the hint under the button and for its Label under that. A missing part gives "(no
    // hint)", so a comparison fails with readable text.
    std::string HintOf(const char* path) {
        GameObject* hint = Object(path).FindChild(DesktopControls::kHintName);
        GameObject* label = hint ? hint->FindChild("Label") : nullptr;
        return label ? label->GetComponent<engine::Text>()->text : "(no hint)";
    }
    float CameraYaw() { return Object("Hero/CameraTarget").transform().eulerAngles().y; }
    OrbitCameraRig& Rig() { return *Object("Camera").GetComponent<OrbitCameraRig>(); }
    // The rig's wanted yaw moved since `from`, in -180..180.
    float RigTurn(float from) { return engine::Mathf::DeltaAngle(from, Rig().yaw); }
    // Moves the mouse right by `dx` points over `frames` frames.
    void MoveMouse(float dx, int frames) {
        // Positions are absolute and start from x = 640: 200 points in 8 frames gives 665, 690 and
        // so on up to 840. The pointer must already be at (640, 360), with a frame run, for the
        // total movement to be dx.
        for (int i = 1; i <= frames; ++i) {
            Device().MoveMouse(Vector2(640 + dx * i / frames, 360));
            session.RunFrames(1);
        }
    }

    app::HeadlessSession session;
};

TEST_F(DesktopControlsTest, KeysPressTheirHudButtonOnlyWhileAPlayerCouldPressIt) {
    Press(KeyCode::F);
    EXPECT_EQ(Probe().getIns, 0) << "the get-in button is hidden";

    Object("HUD/TpsControle/GetIn").SetActive(true);
    Press(KeyCode::F);
    EXPECT_EQ(Probe().getIns, 1);

    Object("HUD/Dialog").SetActive(true);  // covers the HUD
    // Both buttons are active at this point, so the dialog over them is the one thing that can
    // stop the keys.
    Press(KeyCode::F);
    Press(KeyCode::E);
    EXPECT_EQ(Probe().getIns, 1);
    EXPECT_EQ(Probe().throws, 0);

    Object("HUD/Dialog").SetActive(false);
    // The pad's X button triggers the same throw as the E key, and it works again as soon as the
    // dialog is gone.
    Device().PressGamepadButton(engine::GamepadButton::X);
    session.RunFrames(1);
    EXPECT_EQ(Probe().throws, 1);
}

TEST_F(DesktopControlsTest, ButtonsShowTheirKeysAndRebindingMovesKeyAndHint) {
    Object("HUD/TpsControle/GetIn").SetActive(true);
    session.RunFrames(1);
    EXPECT_EQ(HintOf("HUD/TpsControle/GetIn"), "F");
    EXPECT_EQ(HintOf("HUD/TpsControle/Throw"), "E");

    // Rebinding changes the shared actions and saving writes the "Key_Throw" preference. The hint
    // text follows in the next frame, without reloading the scene.
    GameActions::Shared().RebindKey(GameActions::kThrow, KeyCode::G);
    GameActions::SaveShared();
    session.RunFrames(1);
    EXPECT_EQ(HintOf("HUD/TpsControle/Throw"), "G");
    EXPECT_EQ(engine::Prefs::GetString("Key_Throw"), "G");
    // The old key must be dead as well; otherwise a rebound action would answer to two keys.
    Press(KeyCode::E);
    EXPECT_EQ(Probe().throws, 0);
    Press(KeyCode::G);
    EXPECT_EQ(Probe().throws, 1);
}

TEST_F(DesktopControlsTest, RightDragTurnsTheCameraAndPlainMovementDoesNot) {
    Device().MoveMouse(Vector2(640, 360));
    session.RunFrames(1);
    const float yaw = CameraYaw();
    const float rigYaw = Rig().yaw;
    // No button is held, so 200 points of movement must leave both the character's look and the
    // camera rig where they were.
    MoveMouse(200, 10);
    EXPECT_NEAR(CameraYaw(), yaw, 1e-3f) << "moving over the HUD must not turn the camera";
    EXPECT_NEAR(RigTurn(rigYaw), 0.0f, 1e-3f);

    // A drag turns the rig by the same angle at any frame rate, and the character's look too.
    for (int fps : {60, 30}) {
        session.SetFps(fps);
        // Brings the pointer back from 840 while the button is up, and the extra frame uses up
        // that jump, so it is not taken as part of the drag.
        Device().MoveMouse(Vector2(640, 360));
        session.RunFrames(1);
        const float before = Rig().yaw;
        // The press and the first 25 points fall in the same frame. The full 200 points are
        // expected, so movement in the frame of the press has to count.
        Device().PressMouseButton(DesktopControls::kRightMouseButton);
        MoveMouse(200, 8);
        EXPECT_NEAR(RigTurn(before), 200 * DesktopControls::kDegreesPerPoint, 0.01f) << fps;
        Device().ReleaseMouseButton(DesktopControls::kRightMouseButton);
        // Runs frames with the button up, so the next pass starts a new drag.
        session.RunFrames(2);
    }
    // Measured from before both drags. This is a loose bound showing that the character's look
    // turned too, and in the same direction; the exact angle is checked on the rig.
    EXPECT_GT(engine::Mathf::DeltaAngle(yaw, CameraYaw()), 5.0f);

    // Twice the sensitivity, the same drag: twice the turn.
    engine::Prefs::SetFloat(GameActions::kMouseSensitivityKey, 2.0f);
    Device().MoveMouse(Vector2(640, 360));
    session.RunFrames(1);
    const float before = Rig().yaw;
    Device().PressMouseButton(DesktopControls::kRightMouseButton);
    MoveMouse(200, 8);
    EXPECT_NEAR(RigTurn(before), 2 * 200 * DesktopControls::kDegreesPerPoint, 0.01f);
}

TEST_F(DesktopControlsTest, CapturedPointerLooksWithoutAButtonAndIsLetGoWhenTheGameStops) {
    // The preference turns mouse look on, and one frame is needed for the pointer to be captured.
    engine::Prefs::SetInt(GameActions::kMouseLookKey, 1);
    session.RunFrames(1);
    EXPECT_TRUE(Device().pointerCaptured());
    const float yaw = CameraYaw();
    const float rigYaw = Rig().yaw;
    for (int i = 0; i < 10; ++i) {
        // A captured pointer reports relative movement, not positions. Ten steps of 20 are 200
        // points, so the rig must turn by the same angle as in a 200-point right-drag.
        Device().MoveMouseBy(Vector2(20, 0));
        session.RunFrames(1);
    }
    EXPECT_GT(CameraYaw() - yaw, 5.0f);
    EXPECT_NEAR(RigTurn(rigYaw), 200 * DesktopControls::kDegreesPerPoint, 0.01f);

    engine::Time::SetTimeScale(0.0f);  // a pause dialog
    session.RunFrames(1);
    EXPECT_FALSE(Device().pointerCaptured());
    // The time scale is global, so it must be back at 1 for the tests that follow. No frame runs
    // before the controls are hidden: the next one sees a running game without play controls, and
    // the pointer must stay free.
    engine::Time::SetTimeScale(1.0f);
    Object("HUD/TpsControle").SetActive(false);  // no play controls: a screen over the HUD
    session.RunFrames(1);
    EXPECT_FALSE(Device().pointerCaptured());
}

}  // namespace
