// The on-foot touch controls: stick, look pad and buttons driving the walking character, the
// throw button's advert break, the HUD freezing the character, the touch jump of the
// camera-relative control, and the control-scheme lock.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/MobileDisableAutoSwitchControls.h"
#include "game/player/UICanvasControllerInput.h"
#include "game/player/ZVK_GameControl.h"
#include "game/player/ZVK_ThirdPersonUserControl_Games.h"
#include "packages/character/CharacterMotor.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"
#include "support/RecordingAds.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds a scene as JSON text, runs it in a headless session and checks how touches, button taps
// and direct calls reach the walking character. Character and SceneJson put the text together,
// Load parses it and runs one frame, and the tests then alternate input with frames, since polled
// controls show their effect only after one. The HUD components write to the current character's
// input record, while ZVK_GameControl passes the jump and the freeze through static members. Those
// statics and the PrefsManager flag do not belong to the scene, so tests that depend on the flag
// set it first.
std::string Character(const std::string& name, float x, bool withUserControl = false) {
    // This piece goes last in the component list and brings its own leading comma, while the
    // walker piece sits in the middle and ends with one. Whichever is left empty, the JSON stays
    // valid.
    const std::string userControl =
        withUserControl ? R"(, {"type": "ZVK_ThirdPersonUserControl_Games"})" : "";
    // The two kinds of control exclude each other: a character with the user control gets no
    // ThirdPersonInput or ThirdPersonController, so InputOf is only for the other two.
    const std::string walker = withUserControl ? "" : R"({"type": "ThirdPersonInput"},
                                        {"type": "ThirdPersonController"},)";
    // The object starts inactive. Tests that use Motor switch it on themselves.
    return R"({"name": ")" + name + R"(", "tag": "Player", "active": false,
               "position": [)" +
           std::to_string(x) + R"(, 0, 0],
               "components": [{"type": "CharacterMotor"}, )" +
           walker + R"(
                              {"type": "PlayerInput", "fields": {"currentControlScheme": "Touch"}})" +
           userControl + "]}";
}

// Managers, two walking characters, one motor-only character for the camera-relative control,
// and a HUD with the stick, the look pad and the buttons wired as in the game.
std::string SceneJson(bool withAds, bool withCamera) {
    // Each optional object carries its trailing comma, because Ground always follows it in the
    // list.
    const std::string ads =
        withAds ? R"({"name": "Ads", "components": [{"type": "RecordingAds"}]},)" : "";
    // Turned 90 degrees about the vertical, so the camera's forward is +x and cannot be mistaken
    // for the world's +z.
    const std::string camera = withCamera
                                   ? R"({"name": "Cam", "tag": "MainCamera", "rotation": [0, 90, 0],
                         "components": [{"type": "Camera"}]},)"
                                   : "";
    // References are paths of object names from the root, and the tests use the same paths, so
    // renaming an object means changing both. Jump has two calls in its onClick list, one for the
    // input record and one for ZVK_GameControl; Throw has one.
    return R"({"objects": [)" + ads + camera + R"(
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
      {"name": "Player", "children": [)" +
           Character("Hero", 0) + "," + Character("Other", 10) + "," +
           Character("Motor", -10, true) + R"(]},
      {"name": "Managers", "components": [
        {"type": "ZVK_LevelManager", "fields": {
          "Chracters": [{"ref": "Player/Hero"}, {"ref": "Player/Other"}],
          "uiinput": {"ref": "HUD"}, "Tpsmobileinput": {"ref": "HUD"}}},
        {"type": "ZVK_GameManager"},
        {"type": "ZVK_UiManager", "fields": {
          "TpsControle": {"ref": "HUD/Controls"}, "AdBrakepanel": {"ref": "HUD/AdBreak"}}}]},
      {"name": "HUD",
       "components": [{"type": "RectTransform"},
                      {"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}},
                      {"type": "ZVK_GameControl", "fields": {
                        "joystickHandle": {"ref": "HUD/Controls/Stick/Knob"}}},
                      {"type": "UICanvasControllerInput", "fields": {
                        "moveStick": {"ref": "HUD/Controls/Stick"},
                        "lookPad": {"ref": "HUD/Controls/LookPad"},
                        "sprintButton": {"ref": "HUD/Controls/Sprint"}}},
                      {"type": "MobileDisableAutoSwitchControls"}],
       "children": [
        {"name": "Controls", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Stick",
           "components": [{"type": "RectTransform", "fields": {
                            "anchoredPosition": [-400, -200], "sizeDelta": [200, 200]}},
                          {"type": "Image"},
                          {"type": "VirtualJoystick", "fields": {
                            "knob": {"ref": "HUD/Controls/Stick/Knob"}}}],
           "children": [{"name": "Knob", "components": [{"type": "RectTransform", "fields": {
                          "sizeDelta": [80, 80]}}, {"type": "Image"}]}]},
          {"name": "LookPad",
           "components": [{"type": "RectTransform", "fields": {
                            "anchoredPosition": [300, 0], "sizeDelta": [400, 400]}},
                          {"type": "Image"},
                          {"type": "VirtualJoystick", "fields": {
                            "touchPad": true, "horizontalAxis": "Camera X",
                            "verticalAxis": "Camera Y"}}]},
          {"name": "Jump",
           "components": [{"type": "RectTransform"}, {"type": "Image"},
                          {"type": "Button", "fields": {"onClick": [
                            {"target": "HUD", "component": "UICanvasControllerInput",
                             "method": "VirtualJumpInput", "arg": true},
                            {"target": "HUD", "component": "ZVK_GameControl",
                             "method": "Jumping"}]}}]},
          {"name": "Throw",
           "components": [{"type": "RectTransform"}, {"type": "Image"},
                          {"type": "Button", "fields": {"onClick": [
                            {"target": "HUD", "component": "UICanvasControllerInput",
                             "method": "ThrowInput", "arg": true}]}}]},
          {"name": "Sprint", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                            {"type": "CarControlButton"}]}]},
        {"name": "AdBreak", "active": false, "components": [{"type": "RectTransform"}]}]}
    ]})";
}

class OnFootControls : public ::testing::Test {
  protected:
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
    void Load(bool withAds = true, bool withCamera = false) {
        // A failed load prints its first error; the check for an empty list is needed because
        // front() on an empty vector is undefined.
        ASSERT_TRUE(session.LoadSceneText(SceneJson(withAds, withCamera), "onfoot.json"))
            << (session.loadErrors().empty() ? "" : session.loadErrors().front());
        session.RunFrames(1);
    }
    GameObject& Object(const char* path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    ThirdPersonInput& InputOf(const char* path) {
        return *Object(path).GetComponent<ThirdPersonInput>();
    }
    // Only for scenes loaded with ads, as the Ads object does not exist otherwise.
    RecordingAds& Ads() { return *Object("Ads").GetComponent<RecordingAds>(); }
    engine::InputState& Device() { return session.world().Service<engine::InputState>(); }
    // The stick's middle is at screen (240, 160) on the 1280x720 canvas; radius 100.
    void Finger(engine::TouchPhase phase, Vector2 offset) {
        // An offset of (0, 100) puts the finger at (240, 260), one full radius up. Each phase gets
        // its own frame, so a press and a move are not merged into one.
        Device().Touch(1, phase, Vector2(240, 160) + offset);
        session.RunFrames(1);
    }

    app::HeadlessSession session;
};

TEST_F(OnFootControls, StickWalksTheCharacterAndButtonsJumpAndSprint) {
    Load();
    GameObject& hero = Object("Player/Hero");
    ThirdPersonInput& input = InputOf("Player/Hero");
    const Vector3 start = hero.transform().position();

    Finger(engine::TouchPhase::Began, {0, 0});
    Finger(engine::TouchPhase::Moved, {0, 100});
    // 100 points of travel over a radius of 100 gives full deflection.
    EXPECT_NEAR(input.move.y, 1.0f, 1e-4f);
    // No more touch events are sent: the finger counts as held, and the stick must keep its value
    // through all 60 frames.
    session.RunFrames(60);
    EXPECT_GT(hero.transform().position().z - start.z, 1.0f);  // away from the world's south
    Finger(engine::TouchPhase::Ended, {0, 100});
    session.RunFrames(1);
    EXPECT_EQ(input.move, Vector2(0, 0));

    // Sprint is a held state, so it is pressed and released separately instead of tapped, with a
    // frame after each for the controls to read the button.
    session.Call("HUD/Controls/Sprint", "CarControlButton.Press");
    session.RunFrames(1);
    EXPECT_TRUE(input.sprint);
    session.Call("HUD/Controls/Sprint", "CarControlButton.Release");
    session.RunFrames(1);
    EXPECT_FALSE(input.sprint);

    session.RunFrames(30);  // settle on the ground
    const float groundY = hero.transform().position().y;
    // Tap returns an empty string on success and otherwise a text that shows up in the failure.
    ASSERT_EQ(session.Tap("HUD/Controls/Jump"), "");
    EXPECT_TRUE(ZVK_GameControl::jump);
    session.RunFrames(10);
    EXPECT_GT(hero.transform().position().y, groundY + 0.2f);
}

TEST_F(OnFootControls, LookPadAndHandlersWriteTheInputRecord) {
    Load();
    ThirdPersonInput& input = InputOf("Player/Hero");
    // The middle of the look pad: 640 + 300 across and 360 + 0 up. The pad works from the finger's
    // movement, here 20 points to the right.
    Device().Touch(2, engine::TouchPhase::Began, {940, 360});
    session.RunFrames(1);
    Device().Touch(2, engine::TouchPhase::Moved, {960, 360});
    session.RunFrames(1);
    // Only the direction is checked, so the look sensitivity can change without breaking this.
    EXPECT_GT(input.look.x, 0.0f);

    auto& controls = *Object("HUD").GetComponent<UICanvasControllerInput>();
    // The handlers write to the record at once, so no frame is needed between call and check.
    controls.VirtualSitOnbikeInput(true);
    EXPECT_TRUE(input.sitOnBike);
    controls.VirtualJumpInput(false);
    EXPECT_FALSE(input.jump);
}

TEST_F(OnFootControls, ThrowShowsTheAdvertBreakBeforeSettingTheFlag) {
    Load();
    ThirdPersonInput& input = InputOf("Player/Hero");
    PrefsManager::SetInterInt(5);
    // Counts are compared with their values before the tap, so calls made while the scene started
    // do not matter.
    const int shownBefore = Ads().Count("showInterstitialAD");
    const int loadsBefore = Ads().Count("loadInterstitialAD");

    ASSERT_EQ(session.Tap("HUD/Controls/Throw"), "");
    session.RunFrames(1);
    EXPECT_FALSE(Object("HUD/Controls").activeSelf());
    EXPECT_TRUE(Object("HUD/AdBreak").activeSelf());
    EXPECT_EQ(Object("Player/Hero").GetComponent<ThirdPersonController>()->MoveSpeed, 0.0f);
    // The break runs on real time and lasts about a second: at 0.9 s nothing has been shown or
    // thrown, and by 1.1 s all of it is done.
    session.RunRealSeconds(0.9);
    EXPECT_FALSE(input.throwBall);
    EXPECT_EQ(Ads().Count("showInterstitialAD"), shownBefore);

    session.RunRealSeconds(0.2);
    EXPECT_EQ(Ads().Count("showInterstitialAD"), shownBefore + 1);
    // Showing the advert moves the flag from 5 to 1. That matters for the load that follows, since
    // LoadInter does nothing while the flag is 5.
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    EXPECT_FALSE(Object("HUD/AdBreak").activeSelf());
    EXPECT_TRUE(Object("HUD/Controls").activeSelf());
    EXPECT_EQ(Object("Player/Hero").GetComponent<ThirdPersonController>()->MoveSpeed, 2.0f);
    EXPECT_TRUE(input.throwBall);

    // The reload is counted in game time, unlike the break. An empty string means the run ended
    // without an error.
    EXPECT_EQ(session.RunGameSeconds(2.1), "");
    EXPECT_EQ(Ads().Count("loadInterstitialAD"), loadsBefore + 1);  // the flag is 1 now
}

TEST_F(OnFootControls, ThrowWithoutAdsStillThrowsAndLeavesTheFlag) {
    Load(false);
    // Starting from 5 makes a change visible: with no advert shown, nothing may set the flag to 1.
    PrefsManager::SetInterInt(5);
    ASSERT_EQ(session.Tap("HUD/Controls/Throw"), "");
    session.RunRealSeconds(1.1);
    EXPECT_TRUE(InputOf("Player/Hero").throwBall);
    EXPECT_EQ(PrefsManager::GetInterInt(), 5);
    EXPECT_FALSE(Object("HUD/AdBreak").activeSelf());
    // Runs past the moment when the reload would come, to show that it causes no error without an
    // Ads object.
    EXPECT_EQ(session.RunGameSeconds(2.1), "");
}

TEST_F(OnFootControls, LoadInterSkipsTheLoadWhileTheFlagIsFive) {
    Load();
    auto& controls = *Object("HUD").GetComponent<UICanvasControllerInput>();
    // One baseline serves both checks, because the skipped call must leave the count where it was.
    const int before = Ads().Count("loadInterstitialAD");
    PrefsManager::SetInterInt(5);
    controls.LoadInter();
    EXPECT_EQ(Ads().Count("loadInterstitialAD"), before);
    PrefsManager::SetInterInt(1);
    controls.LoadInter();
    EXPECT_EQ(Ads().Count("loadInterstitialAD"), before + 1);
}

TEST_F(OnFootControls, HidingTheHudFreezesTheCharacterAndReturnsTheKnob) {
    Load();
    auto* knob = Object("HUD/Controls/Stick/Knob").GetComponent<engine::RectTransform>();
    auto* walker = Object("Player/Hero").GetComponent<ThirdPersonController>();
    EXPECT_EQ(ZVK_GameControl::initialHandlePosition, Vector3(0, 0, 0));
    // The knob is moved directly, without a finger, so only HideGamePlay can bring it back to its
    // initial position.
    knob->anchoredPosition = {60, -40};

    ZVK_UiManager::instance->HideGamePlay();
    EXPECT_EQ(walker->MoveSpeed, 0.0f);
    EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));

    // Moved again because hiding has already centred it; without this the last check would pass
    // even if ShowGamePlay left the knob alone.
    knob->anchoredPosition = {10, 10};
    ZVK_UiManager::instance->ShowGamePlay();
    EXPECT_EQ(walker->MoveSpeed, 2.0f);
    EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));
}

TEST_F(OnFootControls, ControlHubStartsInTouchModeAndSubscribesItsOperations) {
    Load();
    ZVK_GameControl* control = ZVK_GameControl::manager;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->controlMode, ZVK_GameControl::ControlMode::touch);
    auto* walker = Object("Player/Hero").GetComponent<ThirdPersonController>();
    // Raising the events directly shows that the control subscribed its own freeze and restore:
    // the speed drops to 0 and returns to 2 with no frame between.
    ZVK_GameControl::Raise(ZVK_GameControl::OnJoystickReset);
    EXPECT_EQ(walker->MoveSpeed, 0.0f);
    ZVK_GameControl::Raise(ZVK_GameControl::OnJoystickRestore);
    EXPECT_EQ(walker->MoveSpeed, 2.0f);

    // The manager pointer and both event lists are static and outlive the component, so its
    // destruction must clear them; a handler left behind would be called on a destroyed object in
    // a later scene.
    session.world().Destroy(*control);
    session.RunFrames(1);
    EXPECT_EQ(ZVK_GameControl::manager, nullptr);
    EXPECT_TRUE(ZVK_GameControl::OnJoystickReset.empty());
    EXPECT_TRUE(ZVK_GameControl::OnJoystickRestore.empty());
}

TEST_F(OnFootControls, TouchJumpWaitsForTheUserControlAndLastsOnePhysicsStep) {
    Load();
    GameObject& motorOnly = Object("Player/Motor");
    motorOnly.SetActive(true);
    // Gives the character time to settle, as the jump is only meaningful from the ground.
    session.RunFrames(30);
    auto& user = *motorOnly.GetComponent<ZVK_ThirdPersonUserControl_Games>();
    auto& motor = *motorOnly.GetComponent<CharacterMotor>();
    ASSERT_TRUE(motor.isGrounded());

    // The jump passes through three stages: the static flag, then m_Jump at the control's next
    // frame, then the motor at the next physics step. Each stage clears the one before, so one
    // press gives one jump.
    ZVK_GameControl::manager->Jumping();
    EXPECT_TRUE(ZVK_GameControl::jump);  // remembered until the control's next frame
    session.RunFrames(1);
    EXPECT_FALSE(ZVK_GameControl::jump);
    EXPECT_TRUE(user.m_Jump);  // waits for the next physics step
    session.SetFps(50);        // one physics step a frame from here
    session.RunFrames(1);
    EXPECT_FALSE(user.m_Jump);  // handed to the motor once and cleared
    session.RunFrames(2);
    EXPECT_GT(motor.velocity().y, 0.0f);
}

TEST_F(OnFootControls, UserControlReadsTheAxesOfItsModeRelativeToTheCamera) {
    Load(true, true);  // the camera looks east
    GameObject& motorOnly = Object("Player/Motor");
    motorOnly.SetActive(true);
    session.RunFrames(1);
    auto& user = *motorOnly.GetComponent<ZVK_ThirdPersonUserControl_Games>();
    ASSERT_NE(user.m_Cam, nullptr);

    struct Case {
        ZVK_GameControl::ControlMode mode;
        const char* axis;
        const char* ignored;
    };
    const Case cases[] = {
        {ZVK_GameControl::ControlMode::touch, "VerticalJoystick", "Vertical"},
        {ZVK_GameControl::ControlMode::simple, "Vertical", "VerticalJoystick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        ZVK_GameControl::manager->controlMode = c.mode;
        // The other mode's axis is pushed the opposite way, so reading the wrong one would give -1
        // and adding both would give 0, neither of which passes for 1.
        Device().SetAxisOverride(c.ignored, -1.0f);
        Device().SetAxisOverride(c.axis, 1.0f);
        session.RunFrames(2);
        EXPECT_NEAR(user.v, 1.0f, 1e-4f);
        // A yaw of 90 degrees turns forward (0, 0, 1) into (1, 0, 0), so a full push forward
        // becomes movement along x with nothing left on z.
        EXPECT_NEAR(user.m_Move.x, 1.0f, 1e-3f);  // forward is the camera's: east
        EXPECT_NEAR(user.m_Move.z, 0.0f, 1e-3f);
        Device().ClearAxisOverride(c.axis);
        Device().ClearAxisOverride(c.ignored);
    }
}

TEST_F(OnFootControls, WithoutAMainCameraTheUserControlWarnsAndUsesWorldAxes) {
    Load();
    GameObject& motorOnly = Object("Player/Motor");
    motorOnly.SetActive(true);
    // The control hub starts in touch mode, so the joystick axis is the one that is read. With no
    // camera to turn it, a push to the right stays world +x.
    Device().SetAxisOverride("HorizontalJoystick", 1.0f);
    session.RunFrames(2);
    auto& user = *motorOnly.GetComponent<ZVK_ThirdPersonUserControl_Games>();
    EXPECT_EQ(user.m_Cam, nullptr);
    EXPECT_TRUE(session.log().Contains("Third person character needs a Camera tagged"));
    EXPECT_NEAR(user.m_Move.x, 1.0f, 1e-4f);
}

TEST_F(OnFootControls, AutomaticSchemeSwitchIsOffAndControlsFollowASwappedCharacter) {
    Load();
    auto* heroScheme = Object("Player/Hero").GetComponent<engine::PlayerInput>();
    EXPECT_TRUE(heroScheme->neverAutoSwitchControlSchemes);
    // A key press is what would move an auto-switching PlayerInput to another scheme; with
    // switching off it must stay on Touch.
    Device().PressKey(engine::KeyCode::W);
    session.RunFrames(2);
    Device().ReleaseKey(engine::KeyCode::W);
    EXPECT_EQ(heroScheme->currentControlScheme, engine::PlayerInput::kTouchScheme);

    // The index has to be set before Setplayer, which acts on it; 1 is the second entry of the
    // scene's Chracters list, Other.
    ZVK_LevelManager::instace->CureentChracter = 1;
    ZVK_LevelManager::instace->Setplayer();
    session.RunFrames(2);
    auto& controls = *Object("HUD").GetComponent<UICanvasControllerInput>();
    auto& schemes = *Object("HUD").GetComponent<MobileDisableAutoSwitchControls>();
    EXPECT_EQ(controls.input, &InputOf("Player/Other"));
    EXPECT_EQ(schemes.playerInput, Object("Player/Other").GetComponent<engine::PlayerInput>());
    // A re-bind leaves the new character's own setting as it was.
    EXPECT_FALSE(schemes.playerInput->neverAutoSwitchControlSchemes);

    // Checks that the handlers write through the new binding: the hero's record must stay at zero,
    // not receive a copy.
    controls.VirtualMoveInput({0.5f, 0.5f});
    EXPECT_EQ(InputOf("Player/Other").move, Vector2(0.5f, 0.5f));
    EXPECT_EQ(InputOf("Player/Hero").move, Vector2(0, 0));
}

}  // namespace
