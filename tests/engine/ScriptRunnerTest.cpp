/*
 * Feeds short command scripts to ScriptRunner and checks what comes back: the exit code, the
 * transcript, the error text and the state left in the session. The fixture builds one small
 * scene, and each run gets a fresh runner over that shared session, so the effects of one script
 * stay until the scene is rebuilt. Single commands are covered by a table that rebuilds the scene
 * for every row. The other tests cover what spans a whole script: line numbering, stopping early,
 * refusing a bad line, the log window and the quit at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using engine::GameObject;

// What scripts poke at: numbers, a vector, a reference, a method that logs.
class ScriptProbe : public engine::Component {
  public:
    // The table below relies on this exact value: 1.5 is neither above nor below 1.5, so both
    // strict comparisons against it must fail.
    float speed = 1.5f;
    engine::Vector3 offset{1, 2, 3};
    // Borrowed from the world, which owns the object; it must not be used after the session is
    // replaced.
    GameObject* target = nullptr;
    bool quitSeen = false;

    // Writing to the log is what lets a script confirm the call with "expect log".
    void Shout(const std::string& word) { engine::Log::Info("probe shouts " + word); }
    void OnApplicationQuit() override { quitSeen = true; }
};

// Registers the names a script may write after "ScriptProbe.". The parameter type of Shout matters
// too: passing 3 to it is reported as "expected string, got int". quitSeen is not registered, so
// tests read it through probe_.
HT_REFLECT(ScriptProbe, engine::Component) {
    type.Field("speed", &ScriptProbe::speed);
    type.Field("offset", &ScriptProbe::offset);
    type.Field("target", &ScriptProbe::target);
    type.Method("Shout", &ScriptProbe::Shout);
}

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // Canvas/Title (Text "Hi"), Canvas/Panel (inactive), Canvas/Probe (ScriptProbe -> Title).
    void SetUp() override { Reset(); }

    // Throws away everything earlier scripts did and rebuilds the scene, so a test may call it
    // again halfway through. Pointers taken from the previous world, including the old probe_, are
    // dead afterwards.
    void Reset() {
        // Assigning the new session directly would construct it while the old one still lived, so
        // the old one has to go first.
        session_.reset();  // one world at a time
        session_ = std::make_unique<HeadlessSession>();
        engine::World& world = session_->world();
        GameObject& canvas = world.CreateObject("Canvas");
        GameObject& title = world.CreateObject("Title", &canvas);
        title.AddComponent<engine::Text>().text = "Hi";
        // Exists but is inactive, which lets the table tell "inactive" apart from "missing".
        world.CreateObject("Panel", &canvas).SetActive(false);
        probe_ = &world.CreateObject("Probe", &canvas).AddComponent<ScriptProbe>();
        probe_->target = &title;
    }

    // Runs one script against the current session and returns the runner's code, 0 when everything
    // passed. Both streams are emptied first, so they hold only the latest run, while prefs,
    // objects and time carry over. The name "t.hts" is the prefix expected in transcript and error
    // lines.
    int Run(const std::string& script) {
        out_.str("");
        err_.str("");
        return ScriptRunner(*session_, out_, err_).Run(script, "t.hts");
    }

    std::unique_ptr<HeadlessSession> session_;
    // Points into the session's world and is renewed by each Reset.
    ScriptProbe* probe_ = nullptr;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScriptRunnerTest, TranscriptEchoesEachCommandWithWhatItDidOrRead) {
    ASSERT_EQ(Run("pref set int coins 3\n"
                  "# a comment\n"
                  "\n"
                  "expect pref int coins 3   # trailing comment\n"
                  "fps 30\n"
                  "frames 30\n"),
              0)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "t.hts:1> pref set int coins 3\n"
              "  ok\n"
              "t.hts:4> expect pref int coins 3\n"
              "  pref coins = int 3\n"
              "t.hts:5> fps 30\n"
              "  ok\n"
              "t.hts:6> frames 30\n"
              "  ok: frame 30, game time 1.000000 s, real time 1.000000 s\n"
              "script t.hts: 4 commands, all passed\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ScriptRunnerTest, FailedExpectationStopsTheScriptAtItsLine) {
    EXPECT_EQ(Run("pref set int coins 3\n"
                  "expect pref int coins 4\n"
                  "pref set int after 1\n"),
              ScriptRunner::kFailed);
    // "found 3" shows that the first line had already taken effect when the second one failed.
    EXPECT_EQ(err_.str(), "t.hts:2: error: expected pref coins = 4, found 3\n");
    // The third line is valid, so the missing key can only mean that the script stopped before
    // reaching it.
    EXPECT_FALSE(session_->prefs().HasKey("after"));
    EXPECT_EQ(out_.str().find("all passed"), std::string::npos);
}

TEST_F(ScriptRunnerTest, BadLineStopsTheScriptBeforeAnythingRuns) {
    EXPECT_EQ(Run("pref set int coins 3\n"
                  "frames 2\n"
                  "frobnicate the dog\n"),
              ScriptRunner::kBadScript);
    EXPECT_EQ(err_.str(), "t.hts:3: error: unknown command frobnicate\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_FALSE(session_->prefs().HasKey("coins"));
    EXPECT_EQ(session_->world().time().frameCount, 0);
}

TEST_F(ScriptRunnerTest, ExpectationsHoldOrSayWhatTheyFound) {
    struct Case {
        const char* script;
        // Only a part of the error text, searched for anywhere in it.
        const char* failure;  // nullptr: the script passes
    };
    // Some rows come in pairs that pin down a limit. Floats match within a small tolerance:
    // 0.50009 passes for 0.5 and 0.5002 does not. Vectors must agree in length as well, so [1 2]
    // fails against (1, 2, 3). A quoted "14" is a string and does not match the number 14. Rows
    // with several lines first put the session into the state that their last line tests.
    const Case cases[] = {
        {"expect text Canvas/Title \"Hi\"", nullptr},
        {"expect text Canvas/Title \"Ho\"", "expected text \"Ho\" at Canvas/Title, found \"Hi\""},
        {"expect text Canvas/Probe \"Hi\"", "but the object has none"},
        {"expect active Canvas/Title", nullptr},
        {"expect active Canvas/Panel",
         "expected Canvas/Panel to be active, but Canvas/Panel is inactive"},
        {"expect inactive Canvas/Panel", nullptr},
        {"expect inactive Canvas/Title", "but it is active"},
        {"expect inactive Canvas/Gone", "no such object"},
        {"expect missing Canvas/Gone", nullptr},
        {"expect missing Canvas/Panel", "but Canvas/Panel exists (inactive)"},
        {"expect field Canvas/Probe ScriptProbe.speed 1.50005", nullptr},
        {"expect field Canvas/Probe ScriptProbe.speed 1.6", "found 1.5"},
        {"expect field-above Canvas/Probe ScriptProbe.speed 1.4", nullptr},
        {"expect field-above Canvas/Probe ScriptProbe.speed 1.5", "1.5"},
        {"expect field-below Canvas/Probe ScriptProbe.speed 1.6", nullptr},
        {"expect field-below Canvas/Probe ScriptProbe.speed 1.5", "1.5"},
        {"expect field-above Canvas/Probe ScriptProbe.offset 0", "number"},
        {"expect field Canvas/Probe ScriptProbe.offset [1 2 3]", nullptr},
        {"expect field Canvas/Probe ScriptProbe.offset [1 2 3.01]", "found (1, 2, 3)"},
        {"expect field Canvas/Probe ScriptProbe.offset [1 2]", "found (1, 2, 3)"},
        {"expect field Canvas/Probe ScriptProbe.target @Canvas/Title", nullptr},
        {"expect field Canvas/Probe ScriptProbe.target @Canvas/Panel", "found Canvas/Title"},
        {"expect field Canvas/Probe ScriptProbe.target @Canvas/Gone", "no object at Canvas/Gone"},
        {"set Canvas/Probe ScriptProbe.target none\n"
         "expect field Canvas/Probe ScriptProbe.target none",
         nullptr},
        {"expect field Canvas/Title Text.fontSize \"14\"", "found 14"},
        {"expect field Canvas/Title Text.color [1 1 1 1]", nullptr},
        {"expect timescale 1", nullptr},
        {"timescale 0.25\nexpect timescale 0.25", nullptr},
        {"expect timescale 0.5", "expected time scale 0.5, found 1"},
        {"frames 3\nexpect frame 3", nullptr},
        {"expect frame 1", "expected frame 1, found frame 0"},
        {"expect scene Sandbox", "expected scene \"Sandbox\", found no scene"},
        {"expect pref int k 1", "expected int pref k, but it is missing"},
        {"pref set string k \"1\"\nexpect pref int k 1", "but it holds string \"1\""},
        {"pref set float k 0.5\nexpect pref float k 0.50009", nullptr},
        {"pref set float k 0.5\nexpect pref float k 0.5002", "found 0.5"},
        {"pref set string k Rex\nexpect pref string k \"Rex\"", nullptr},
        {"pref set int k 1\nexpect pref-missing k", "but it holds int 1"},
        {"pref set int k 1\npref delete k\nexpect pref-missing k", nullptr},
        {"pref set int k 1\npref delete-all\nexpect pref-missing k", nullptr},
        {"call Canvas/Probe ScriptProbe.Shout \"woof\"\nexpect log \"shouts woof\"", nullptr},
        {"expect log \"shouts\"", "expected a log line containing \"shouts\", but there is none"},
        {"call Canvas/Probe ScriptProbe.Shout \"woof\"\nexpect no-log \"woof\"",
         "but found: [info] probe shouts woof"},
        {"tap Canvas/Title", "Canvas/Title has no Button"},
        {"call Canvas/Probe ScriptProbe.Shout 3", "expected string, got int"},
        {"set Canvas/Probe ScriptProbe.speed \"fast\"", "expected float, got string"},
        {"load Nope", "scene \"Nope\" did not load:\n  scene \"Nope\" is not in the build order"},
        {"timescale 0\nseconds 1", "it would never get there"},
    };
    for (const Case& c : cases) {
        Reset();  // each case on a fresh session: earlier cases change it
        std::string script = c.script;
        const int code = Run(script + "\n");
        if (!c.failure) {
            EXPECT_EQ(code, 0) << script << "\n" << err_.str();
            continue;
        }
        // kFailed rather than kBadScript: these scripts are all well formed and go wrong only
        // while running.
        EXPECT_EQ(code, ScriptRunner::kFailed) << script;
        // rfind with position 0 can match only at the very start, so this checks that the error
        // begins with the script's name.
        EXPECT_EQ(err_.str().rfind("t.hts:", 0), 0u) << err_.str();
        EXPECT_NE(err_.str().find(c.failure), std::string::npos) << script << "\n" << err_.str();
    }
}

TEST_F(ScriptRunnerTest, LogFromBeforeTheScriptDoesNotCount) {
    // Logged after the session was built but before the run, so the session's own lifetime is not
    // what limits the lines a script can see.
    engine::Log::Info("said before the script");
    EXPECT_EQ(Run("expect no-log \"said before\"\n"), 0) << err_.str();
}

TEST_F(ScriptRunnerTest, DeviceCommandsSetTheDeviceFacts) {
    ASSERT_EQ(Run("device model \"Pocket 3\"\n"
                  "device memory 1024\n"
                  "device refresh 120\n"
                  "device screen 720 1600\n"
                  "device internet off\n"),
              0)
        << err_.str();
    // The facts are read through a static call and not through the session. "device screen" fills
    // two of them, width first.
    const engine::DeviceFacts& facts = engine::Device::Facts();
    EXPECT_EQ(facts.model, "Pocket 3");
    EXPECT_EQ(facts.memoryMB, 1024);
    EXPECT_EQ(facts.refreshRate, 120);
    EXPECT_EQ(facts.screenWidth, 720);
    EXPECT_EQ(facts.screenHeight, 1600);
    EXPECT_FALSE(facts.internetReachable);
}

TEST_F(ScriptRunnerTest, TheEndOfAScriptQuitsTheGame) {
    // The pref gives the quit something to save; without it the check for unsaved changes would
    // prove nothing.
    ASSERT_EQ(Run("pref set int coins 1\n"), 0);
    // The session outlives the run, so probe_ can still be read after the quit.
    EXPECT_TRUE(probe_->quitSeen);
    EXPECT_FALSE(session_->prefs().HasUnsavedChanges());
}

}  // namespace
}  // namespace app
