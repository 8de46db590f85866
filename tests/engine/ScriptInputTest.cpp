/*
 * Plays a small user interface through script commands and checks that clicks, touches, drags,
 * keys and the gamepad reach the game as a player's would. The scene's buttons call Count on a
 * probe component, whose Update also samples the input. The scripts then read the probe's fields
 * back with expect, so input and result both pass through the session. Scripts that advance frames
 * use up their session, so a test that needs another calls Reset first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflection/Reflect.h"

namespace app {
namespace {

// Counts the clicks its button hands it and keeps the last "Horizontal" axis it read.
class InputProbe : public engine::Component {
  public:
    int clicks = 0;
    float horizontal = 0.0f;
    int jumps = 0;

    void Count() { ++clicks; }
    // Samples the input as game code does, from Update. GetButtonDown reports the press and not
    // the holding, so a button kept down for several frames adds one jump.
    void Update() override {
        horizontal = engine::Input::GetAxis("Horizontal");
        if (engine::Input::GetButtonDown("Jump")) ++jumps;
    }
};

// The scene text and the scripts name the type, its fields and its method as strings. Registration
// is what connects those names to the members, so a member left out here could not be read by
// expect or called by a button.
HT_REFLECT(InputProbe, engine::Component) {
    type.Field("clicks", &InputProbe::clicks);
    type.Field("horizontal", &InputProbe::horizontal);
    type.Field("jumps", &InputProbe::jumps);
    type.Method("Count", &InputProbe::Count);
}

// A 1280x720 canvas at scale 1 with a Play button in the middle (640, 360) and a Cover image
// drawn over it, and a Free button on the left that nothing covers.
constexpr const char* kScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "InputProbe"}]},
  {"name": "Canvas", "components": [
     {"type": "RectTransform"},
     {"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
   "children": [
     {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
           {"target": "Probe", "component": "InputProbe", "method": "Count"}]}}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}},
        {"type": "Text", "fields": {"text": "Play"}}]}]},
     {"name": "Free", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-400, 0],
                                              "sizeDelta": [200, 100]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
           {"target": "Probe", "component": "InputProbe", "method": "Count"}]}}]},
     {"name": "Cover", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}},
        {"type": "Image"}]}]}
]})";

// Holds the session by pointer, so that it can be thrown away and replaced in the middle of a
// test.
class ScriptInputTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }

    // A script that runs to its end quits the game, so each one that runs frames gets a fresh
    // session.
    void Reset() {
        // Assigning alone would build the new session while the old one still exists, so the old
        // one is destroyed first.
        session_.reset();  // one world at a time
        session_ = std::make_unique<HeadlessSession>();
        ASSERT_TRUE(session_->LoadSceneText(kScene, "input.json"))
            << (session_->loadErrors().empty() ? "" : session_->loadErrors().front());
    }

    int Run(const std::string& script) {
        out_.str("");
        err_.str("");
        return ScriptRunner(*session_, out_, err_).Run(script, "t.hts");
    }

    std::unique_ptr<HeadlessSession> session_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScriptInputTest, ClickLandsOnTheWidgetThatCoversTheTarget) {
    // A click on a covered widget is not an error: it goes to whatever lies on top, just as a
    // player's would, and the script carries on. That is why the count is still 0 after the first
    // click and reaches 1 only with the click on Free.
    ASSERT_EQ(Run("player-only\n"
                  "click Canvas/Play\n"
                  "expect field Probe InputProbe.clicks 0\n"
                  "click Canvas/Free\n"
                  "expect field Probe InputProbe.clicks 1\n"
                  "expect clickable Canvas/Free\n"),
              0)
        << err_.str();
    // Cover and Play are both centred on the canvas, so the point aimed at is half of 1280 by 720,
    // and the later Cover is drawn on top.
    EXPECT_NE(out_.str().find("the click at (640, 360) landed on Canvas/Cover, which covers "
                              "Canvas/Play"),
              std::string::npos)
        << out_.str();
    // Free is anchored 400 to the left of the middle, so its centre lies at 640 - 400 = 240.
    EXPECT_NE(out_.str().find("clicked Canvas/Free at (240, 360), frame 4"), std::string::npos)
        << out_.str();

    // Unlike click, this expectation fails when something is in the way, and it names the widget
    // that covers the point. It runs no frames, so the session that has just finished a script
    // still serves.
    EXPECT_EQ(Run("expect clickable Canvas/Play\n"), 1);
    EXPECT_EQ(err_.str(),
              "t.hts:1: error: expected Canvas/Play to be clickable, but Canvas/Cover covers "
              "it at (640, 360)\n");

    // Uncovered, the centre hits the label, a child of the button: that counts as the button.
    Reset();
    EXPECT_EQ(Run("set Canvas/Cover Image.raycastTarget false\n"
                  "expect clickable Canvas/Play\n"
                  "click Canvas/Play\n"
                  "expect field Probe InputProbe.clicks 1\n"),
              0)
        << err_.str();
}

TEST_F(ScriptInputTest, ClickRefusesWhatThePlayerCannotPointAt) {
    struct Case {
        const char* script;
        const char* error;
    };
    // In the last case the button is moved to 640 - 900 = -260, left of the screen edge at 0. Its
    // centre decides, and no click is sent.
    const Case cases[] = {
        {"click Canvas/Nothing", "cannot click: no object at Canvas/Nothing"},
        {"click Probe", "cannot click: Probe is not a widget"},
        {"set Canvas/Free RectTransform.anchoredPosition [-900 0]\nclick Canvas/Free",
         "Canvas/Free is off the screen: its centre (-260, 360) lies outside the 1280x720 "
         "screen"},
    };
    for (const Case& c : cases) {
        // The last case changes the scene, and a click that got through would end the session's
        // game, so no case may inherit a session from another.
        Reset();
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << c.script << "\n" << err_.str();
    }
    Reset();
    // Only the parent is switched off and Free itself stays active. The message has to name the
    // ancestor that is to blame.
    session_->FindObject("Canvas")->SetActive(false);
    EXPECT_EQ(Run("click Canvas/Free"), 1);
    EXPECT_NE(err_.str().find("cannot click: Canvas/Free is under inactive Canvas"),
              std::string::npos)
        << err_.str();
}

TEST_F(ScriptInputTest, KeysAndTheGamepadDriveAxesAndButtons) {
    // Half a second of D is 30 frames, so a frame lasts 1/60 second. Keys move the axis gradually:
    // it reaches 1 during the hold, is back at 0 within 30 frames, and after 6 frames of LeftArrow
    // is only known to be below -0.25. The gamepad stick needs no such build-up and gives -0.5
    // after one frame. The two jumps are one from gamepad A and one from Space, with A released in
    // between so that the second counts as a new press.
    ASSERT_EQ(Run("hold D 0.5\n"
                  "expect field Probe InputProbe.horizontal 1\n"
                  "frames 30\n"
                  "expect field Probe InputProbe.horizontal 0\n"
                  "key down LeftArrow\n"
                  "frames 6\n"
                  "expect field-below Probe InputProbe.horizontal -0.25\n"
                  "key up LeftArrow\n"
                  "frames 30\n"
                  "gamepad A 1\n"
                  "frames 2\n"
                  "gamepad A 0\n"
                  "key down Space\n"
                  "frames 1\n"
                  "expect field Probe InputProbe.jumps 2\n"
                  "gamepad LeftX -0.5\n"
                  "key up Space\n"
                  "frames 1\n"
                  "expect field Probe InputProbe.horizontal -0.5\n"),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find("ok: held D for 30 frames"), std::string::npos) << out_.str();
}

TEST_F(ScriptInputTest, TouchAndDragGoThroughTheSameHitTest) {
    // Free is 200 by 100 around (240, 360), so it spans x 140 to 340 and y 310 to 410. The first
    // drag ends at (640, 360), on Cover, and does not click. The second goes from (200, 360) to
    // (280, 340), both inside Free, so it still counts as a click.
    ASSERT_EQ(Run("touch 240 360\n"
                  "expect field Probe InputProbe.clicks 1\n"
                  "drag 240 360 640 360 0.25\n"  // released elsewhere: no click
                  "expect field Probe InputProbe.clicks 1\n"
                  "drag 200 360 280 340 0.1\n"
                  "expect field Probe InputProbe.clicks 2\n"),
              0)
        << err_.str();
    EXPECT_NE(out_.str().find("ok: touched (240, 360) on Canvas/Free"), std::string::npos);
    // The first drag takes 0.25 seconds, which is 15 frames at 60 a second.
    EXPECT_NE(out_.str().find("over 15 frames"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace app
