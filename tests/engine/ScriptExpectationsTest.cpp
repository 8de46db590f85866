/*
 * Runs short scripts against a scene held in memory and checks both sides of each kind of
 * expectation: that it passes when it holds, and that it says what it found when it does not. The
 * fixture loads the scene once, and each Run builds a new ScriptRunner over the same session, so
 * what one script or the test itself changed is still there for the next. Run returns the exit
 * code, and the text of the latest run stays in out_ and err_ for the checks after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/Application.h"
#include "engine/device/Handheld.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "packages/analytics/ProgressAnalytics.h"

namespace app {
namespace {

// A looping engine sound, one that waits to be played, and a turned car body.
constexpr const char* kScene = R"({"objects": [
  {"name": "Engine", "components": [
     {"type": "AudioSource", "fields": {"clip": "script.hum", "loop": true, "playOnAwake": true}}]},
  {"name": "Horn", "components": [
     {"type": "AudioSource", "fields": {"clip": "script.hum", "playOnAwake": false}},
     {"type": "SphereCollider", "enabled": false}]},
  {"name": "Car", "position": [10, 0, 0], "rotation": [0, 90, 0],
   "children": [{"name": "Seat", "position": [0, 1, 2]}]}
]})";

// Keeps one session for the whole test. That suits scripts made of expectations, which leave the
// session usable for the next Run.
class ScriptExpectationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene refers to the clip by the name "script.hum", so the clip has to be in the
        // library before the scene is loaded.
        engine::AudioClipLibrary::Shared().Register(
            engine::AudioClip::Synthesize("script.hum", engine::AudioClip::Wave::Sine, 1, 220));
        ASSERT_TRUE(session_.LoadSceneText(kScene, "sounds.json"))
            << (session_.loadErrors().empty() ? "" : session_.loadErrors().front());
    }

    // Expectations run no frames, so the game quitting at a script's end does not matter.
    int Run(const std::string& script, const std::string& file = "t.hts") {
        // Empties both streams first, so that a message found afterwards can only come from this
        // run.
        out_.str("");
        err_.str("");
        return ScriptRunner(session_, out_, err_).Run(script, file);
    }

    HeadlessSession session_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScriptExpectationsTest, ComponentsSoundsAndPlacementsHoldOrSayWhatTheyFound) {
    // The Seat's world position follows from the Car's: a turn of 90 degrees about y carries the
    // local z axis onto world x, so the local (0, 1, 2) becomes (2, 1, 0), and adding the Car's
    // (10, 0, 0) gives (12, 1, 0). The turn goes through sines and cosines, hence the small
    // tolerances. The local position is stored as given and needs none.
    ASSERT_EQ(Run("expect playing Engine\n"
                  "expect silent Horn\n"
                  "expect disabled Horn SphereCollider\n"
                  "expect enabled Horn AudioSource\n"
                  "expect field Car Transform.eulerAngles [0 90 0] 0.01\n"
                  "expect field Car/Seat Transform.localPosition [0 1 2]\n"
                  "expect field Car/Seat Transform.position [12 1 0] 0.001\n"
                  "expect field-above Car/Seat Transform.position.x 11.9\n"
                  "expect field Car/Seat Transform.lossyScale.y 1\n"),
              0)
        << err_.str();

    struct Case {
        const char* line;
        const char* error;
    };
    // The first cases contradict what the passing script has just shown. The others ask for
    // components, types or fields that do not exist, each with its own message, so that a misspelt
    // script can be told from a wrong game state.
    const Case cases[] = {
        {"expect silent Engine", "expected the AudioSource on Engine silent, but it is playing"},
        {"expect playing Car", "Car has no AudioSource"},
        {"expect enabled Horn SphereCollider",
         "expected SphereCollider on Horn enabled, but it is disabled"},
        {"expect enabled Car Rigidbody", "Car has no Rigidbody"},
        {"expect disabled Car Wheel", "there is no component type named Wheel"},
        {"expect field Car Transform.position [0 0 0] 1",
         "expected Transform.position = (0, 0, 0) (within 1) at Car, found (10, 0, 0)"},
        {"expect field Car Transform.position.q 1",
         "Transform.position.q: a vector3 has no part \"q\""},
        {"expect field Car Transform.velocity 1", "Transform has no field velocity"},
    };
    for (const Case& c : cases) {
        // A failed expectation gives 1, and so do the lines that name an unknown type or field,
        // since they are well formed and fail only when they run.
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << c.line << "\n" << err_.str();
    }
}

TEST_F(ScriptExpectationsTest, WhatTheGameAskedOfTheDeviceIsReadBack) {
    // Taken before anything is changed, so the values read back further down must come from the
    // calls in between.
    ASSERT_EQ(Run("expect volume 1\n"
                  "expect listener playing\n"
                  "expect vibrations 0\n"),
              0)
        << err_.str();
    // These are static calls that do not name the session, as game code would make them. The
    // script then has to see their effect through the session.
    engine::AudioListener::SetVolume(0.25f);
    engine::AudioListener::SetPause(true);
    engine::QualitySettings::SetQualityLevel(0);
    engine::Application::SetTargetFrameRate(30);
    // The script language has no name for this constant. It is written there as -1.
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    engine::Handheld::Vibrate();
    engine::Handheld::Vibrate();
    engine::Application::OpenURL("https://example.com/rate");
    ASSERT_EQ(Run("expect volume 0.25\n"
                  "expect listener paused\n"
                  "expect quality 0\n"
                  "expect framerate 30\n"
                  "expect sleep-timeout -1\n"
                  "expect vibrations 2\n"
                  "expect opened \"https://example.com/rate\"\n"),
              0)
        << err_.str();

    struct Case {
        const char* line;
        const char* error;
    };
    // Each line asks for something other than what was set above, and the message has to show both
    // values. The last one gives only the beginning of the opened address, which shows that the
    // whole address is compared.
    const Case cases[] = {
        {"expect volume 1", "expected listener volume 1, found 0.25"},
        {"expect listener playing", "expected the listener playing, but it is paused"},
        {"expect quality 2", "expected quality level 2, found 0"},
        {"expect framerate 60", "expected target frame rate 60, found 30"},
        {"expect sleep-timeout -2", "expected sleep timeout -2, found -1"},
        {"expect vibrations 1", "expected vibrations 1, found 2"},
        {"expect opened \"https://example.com\"",
         "expected \"https://example.com\" opened, but the game opened only "
         "\"https://example.com/rate\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << c.line << "\n" << err_.str();
    }
}

TEST_F(ScriptExpectationsTest, LoadsSceneFilesNextToTheScriptAndNamesBadOnes) {
    namespace fs = std::filesystem;
    // Uses a folder of its own, since load looks for scene files relative to where the script
    // lies.
    const fs::path dir = fs::path(::testing::TempDir()) / ("ht-script-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "one.json") << R"({"objects": [{"name": "Lamp"}]})";
    std::ofstream(dir / "scenes" / "broken.json") << R"({"objects": [{"name": )";
    // No such script file is written. Run gets the text directly and needs the path just to know
    // the folder.
    const std::string script = (dir / "s.hts").string();

    // Engine comes from the fixture's scene, so its absence shows that the loaded scene replaces
    // the old one and is not added to it.
    EXPECT_EQ(Run("load scenes/one.json\nexpect missing Engine\nexpect active Lamp\n", script), 0)
        << err_.str();
    EXPECT_EQ(Run("load scenes/broken.json\n", script), 1);
    EXPECT_NE(err_.str().find("scene file " + (dir / "scenes" / "broken.json").string() +
                              " did not load:"),
              std::string::npos)
        << err_.str();
    // A missing or broken scene file is a failure while running and gives 1. The wrong file type
    // below can be told from the text of the script, so it counts as a bad script and gives 2.
    EXPECT_EQ(Run("load scenes/none.json\n", script), 1);
    EXPECT_NE(err_.str().find("no scene file \"scenes/none.json\" next to the script"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Run("load scenes/one.txt\n", script), 2);
    EXPECT_NE(err_.str().find("a scene file must be a .json file"), std::string::npos)
        << err_.str();
    fs::remove_all(dir);
}

// What a QA tester reads of the analytics: each event once, in order, nothing skipped.
TEST_F(ScriptExpectationsTest, AnalyticsEventsAreReadOneAfterAnotherInTheirOrder) {
    ProgressAnalytics::Initialize();
    ProgressAnalytics::NewProgressionEvent(ProgressionStatus::Start, "free", 0);
    const std::string initialize = "expect analytics \"progress initialize\"\n";
    const std::string start =
        "expect analytics \"progress progression status=start progression=free score=0\"\n";
    // Starts with player-only to show that reading analytics is open to such scripts. The final
    // no-analytics line holds because the two expectations before it have used up both events.
    ASSERT_EQ(Run("player-only\n" + initialize + start + "expect no-analytics\n"), 0) << err_.str();
    // The event is also echoed to the output in full. Its seq is 2 because initialize was written
    // first.
    EXPECT_NE(out_.str().find(R"(analytics: {"seq":2,"service":"progress","event":"progression")"),
              std::string::npos)
        << out_.str();

    struct Case {
        std::string script;
        const char* error;
    };
    // Each run reads from the first event again, although the script above has already read them
    // all. So asking for the start event straight away fails on initialize, and asking for a third
    // event finds that there are only two.
    const Case cases[] = {
        {start, "but the next one is \"progress initialize\": {\"seq\":1"},
        {initialize + start + initialize, "but no further event was written (2 in all)"},
        {initialize + "expect no-analytics\n",
         "expected no further analytics event, but the next one is \"progress progression "
         "status=start progression=free score=0\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << c.script << "\n" << err_.str();
    }
}

}  // namespace
}  // namespace app
