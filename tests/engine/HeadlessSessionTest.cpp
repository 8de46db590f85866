/*
 * Drives HeadlessSession the way a script would: running frames and seconds, finding and tapping
 * objects, reaching members by name, loading scenes and quitting. Each test makes its own session
 * and sets up or inspects the world inside it. Finding returns null on failure and loading returns
 * false with a list of errors, while tapping, reflection calls and running game time return a
 * message that is empty on success. The last fixture adds a data directory on disk, to see what
 * outlives a session.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceStoreError.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Value;

// Rings once, `delay` seconds of game time after it starts.
class SessionAlarm : public engine::Component {
  public:
    float delay = 2.0f;
    int rang = 0;
    bool quitSeen = false;

    // Ring is given by name, and is registered under that name below. The delay is read here, so
    // changing it after the start has no effect on this call.
    void Start() override { Invoke("Ring", delay); }
    void OnApplicationQuit() override { quitSeen = true; }
    void Ring() { ++rang; }
};

// Fields and methods of the kinds scripts reach through reflection.
class SessionProbe : public engine::Component {
  public:
    // One field each of a whole number, a fraction, a vector and an object reference, since each
    // converts from a Value in its own way.
    int count = 0;
    float speed = 0.0f;
    engine::Vector3 offset;
    GameObject* target = nullptr;

    // One method with an argument and one without, so that both a missing and a surplus argument
    // can be tried.
    void Add(int n) { count += n; }
    void Reset() { count = 0; }
};

HT_REFLECT(SessionAlarm, engine::Component) {
    type.Field("delay", &SessionAlarm::delay);
    type.Method("Ring", &SessionAlarm::Ring);
}

// These strings are the part after the dot in paths such as "SessionProbe.count". "weight" and
// "Fly" are not registered, which the failure cases rely on.
HT_REFLECT(SessionProbe, engine::Component) {
    type.Field("count", &SessionProbe::count);
    type.Field("speed", &SessionProbe::speed);
    type.Field("offset", &SessionProbe::offset);
    type.Field("target", &SessionProbe::target);
    type.Method("Add", &SessionProbe::Add);
    type.Method("Reset", &SessionProbe::Reset);
}

TEST(HeadlessSessionTest, FramesLandOnExactMicrosecondsAtAnyRate) {
    // 1e6 / fps is not a whole number of microseconds for most rates: summing a rounded
    // frame time would drift (60 x 16667 us is 1.00002 s).
    for (int fps : {60, 30, 7, 144, 1000}) {
        HeadlessSession session;
        session.SetFps(fps);
        session.RunFrames(fps);
        // At 7 fps a frame rounded to 142857 us would sum to 999999 after a second, one short. The
        // total has to be exact.
        EXPECT_EQ(session.world().time().gameMicros, 1'000'000) << fps << " fps";
        session.RunFrames(fps * 9);
        // Nine more seconds would make a small error per second add up and show.
        EXPECT_EQ(session.world().time().gameMicros, 10'000'000) << fps << " fps";
        EXPECT_EQ(session.world().time().realMicros, 10'000'000) << fps << " fps";
        // The count is read through a static function, yet it must start from 0 for each new
        // session in the loop.
        EXPECT_EQ(engine::Time::frameCount(), fps * 10);
    }
}

TEST(HeadlessSessionTest, GameSecondsFollowTheTimeScaleAndFailWhenItIsZero) {
    HeadlessSession session;
    engine::Time::SetTimeScale(0.5f);
    EXPECT_EQ(session.RunGameSeconds(1.0), "");
    // At half speed one game second takes two real ones, which is 120 frames at the default of 60
    // a second.
    EXPECT_EQ(engine::Time::frameCount(), 120);
    EXPECT_EQ(session.world().time().realMicros, 2'000'000);

    engine::Time::SetTimeScale(0.0f);
    // Game time stands still at scale 0, so waiting for it would never end. The call has to report
    // this and leave game time at the one second reached above.
    std::string error = session.RunGameSeconds(1.0);
    EXPECT_NE(error.find("time scale 0"), std::string::npos) << error;
    EXPECT_EQ(session.world().time().gameMicros, 1'000'000);

    const int64_t realBefore = session.world().time().realMicros;
    session.RunRealSeconds(1.5);  // real time moves on regardless
    EXPECT_EQ(session.world().time().realMicros - realBefore, 1'500'000);
}

TEST(HeadlessSessionTest, RealSecondsRunWhateverTheScaleAndDelayedCallsWaitForGameTime) {
    HeadlessSession session;
    auto& alarm = session.world().CreateObject("Alarm").AddComponent<SessionAlarm>();
    engine::Time::SetTimeScale(0.1f);
    const int64_t realBefore = session.world().time().realMicros;
    // 19.9 real seconds at scale 0.1 are 1.99 of game time, just short of the alarm's 2. The 0.2
    // added below makes it 2.01.
    session.RunRealSeconds(19.9);
    EXPECT_EQ(session.world().time().realMicros - realBefore, 19'900'000);
    EXPECT_EQ(alarm.rang, 0) << "2 s of game time take 20 real seconds at scale 0.1";
    session.RunRealSeconds(0.2);
    EXPECT_EQ(alarm.rang, 1);
}

TEST(HeadlessSessionTest, FindObjectSeesInactiveObjectsButNoTemplates) {
    HeadlessSession session;
    engine::World& world = session.world();
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& panel = world.CreateObject("Panel", &canvas);
    GameObject& label = world.CreateObject("Label", &panel);
    panel.SetActive(false);
    GameObject& second = world.CreateObject("Canvas");  // same name: both roots are searched
    GameObject& only = world.CreateObject("Only", &second);
    world.CreateTemplate("Prefab");

    // Label is active itself but sits under an inactive panel, and is found all the same.
    EXPECT_EQ(session.FindObject("Canvas/Panel/Label"), &label);
    EXPECT_EQ(world.Find("Canvas/Panel/Label"), nullptr) << "the world finds active ones only";
    // A leading slash is accepted and changes nothing.
    EXPECT_EQ(session.FindObject("/Canvas/Panel"), &panel);
    // Of two roots with the same name, the first one created wins when the path ends there.
    EXPECT_EQ(session.FindObject("Canvas"), &canvas);
    // The first Canvas has no such child, so the search must go on to the second root and not give
    // up.
    EXPECT_EQ(session.FindObject("Canvas/Only"), &only);
    EXPECT_EQ(session.FindObject("Prefab"), nullptr);
    EXPECT_EQ(session.FindObject("Canvas/Nope"), nullptr);
    EXPECT_EQ(session.FindObject("Panel"), nullptr) << "a path starts at a root";
    EXPECT_EQ(session.FindObject(""), nullptr);
}

TEST(HeadlessSessionTest, TapSaysWhyATapIsRefused) {
    HeadlessSession session;
    engine::World& world = session.world();
    GameObject& canvas = world.CreateObject("Canvas");
    int taps = 0;
    auto addButton = [&](const char* name, GameObject* parent) -> engine::Button& {
        auto& button = world.CreateObject(name, parent).AddComponent<engine::Button>();
        // Counts real clicks, so the test can tell a tap that was refused from one that reported
        // an error but still clicked.
        button.onClick.AddListener([&taps] { ++taps; });
        return button;
    };
    addButton("Ok", &canvas);
    GameObject& hidden = world.CreateObject("Hidden", &canvas);
    // The button is active and enabled in itself. Only its parent is off, and the message must
    // name that parent.
    addButton("Inside", &hidden);
    hidden.SetActive(false);
    addButton("Off", &canvas).SetEnabled(false);
    addButton("Locked", &canvas).interactable = false;
    world.CreateObject("Plain", &canvas);

    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"Canvas/Nope", "no object at Canvas/Nope"},
        {"Canvas/Plain", "Canvas/Plain has no Button"},
        {"Canvas/Hidden/Inside", "is under inactive Canvas/Hidden"},
        {"Canvas/Off", "disabled"},
        {"Canvas/Locked", "not interactable"},
    };
    for (const Case& c : cases) {
        std::string error = session.Tap(c.path);
        // Looks for a fragment only, so the rest of the wording may change freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(session.Tap("Canvas/Ok"), "");
    EXPECT_EQ(taps, 1);
}

TEST(HeadlessSessionTest, CallsAndFieldsGoThroughReflection) {
    HeadlessSession session;
    engine::World& world = session.world();
    GameObject& thing = world.CreateObject("Thing");
    auto& probe = thing.AddComponent<SessionProbe>();
    auto& text = world.CreateObject("Label").AddComponent<engine::Text>();

    // The member is given as component type, dot, member name, and the argument travels in a
    // Value.
    EXPECT_EQ(session.Call("Thing", "SessionProbe.Add", Value(5)), "");
    EXPECT_EQ(probe.count, 5);
    EXPECT_EQ(session.Call("Thing", "SessionProbe.Reset"), "");
    EXPECT_EQ(probe.count, 0);
    EXPECT_EQ(session.SetField("Thing", "SessionProbe.offset", Value(engine::Vector3(1, 2, 3))),
              "");
    EXPECT_EQ(probe.offset, engine::Vector3(1, 2, 3));
    // The reference carries the object and no component, which is what a field of type GameObject*
    // takes.
    EXPECT_EQ(session.SetField("Thing", "SessionProbe.target",
                               Value(engine::ObjectRef{&text.gameObject(), nullptr})),
              "");
    EXPECT_EQ(probe.target, &text.gameObject());
    // Scripts write colours as four numbers.
    EXPECT_EQ(session.SetField("Label", "Text.color", Value(engine::Vector4(1, 0, 0, 1))), "");
    EXPECT_EQ(text.color, engine::Color(1, 0, 0, 1));
    Value speed;
    // A whole number is accepted for a float field and reads back as 2.0. The other way round is
    // refused: 1.5 for an int field is among the failures below.
    EXPECT_EQ(session.SetField("Thing", "SessionProbe.speed", Value(2)), "");
    EXPECT_EQ(session.GetField("Thing", "SessionProbe.speed", speed), "");
    EXPECT_EQ(speed.As<float>(), 2.0f);

    struct Case {
        std::string error;
        const char* fragment;
    };
    Value ignored;
    // The calls run in order while the array is being filled, so each error is already stored
    // before the first one is checked.
    const Case failures[] = {
        {session.Call("Thing", "SessionProbe.Add"), "needs an argument of type int"},
        {session.Call("Thing", "SessionProbe.Reset", Value(1)), "takes no argument"},
        {session.Call("Thing", "SessionProbe.Add", Value("five")), "expected int, got string"},
        {session.Call("Thing", "SessionProbe.Fly"), "SessionProbe has no method Fly"},
        {session.Call("Thing", "Button.Click"), "Thing has no Button"},
        {session.Call("Thing", "Nothing.Click"), "no component type named Nothing"},
        {session.Call("Nowhere", "SessionProbe.Reset"), "no object at Nowhere"},
        {session.Call("Thing", "Reset"), "Component.member"},
        {session.SetField("Thing", "SessionProbe.count", Value(1.5f)), "expected int"},
        {session.SetField("Thing", "SessionProbe.weight", Value(1)), "has no field weight"},
        {session.GetField("Thing", "SessionProbe.weight", ignored), "has no field weight"},
    };
    for (const Case& c : failures)
        EXPECT_NE(c.error.find(c.fragment), std::string::npos) << c.fragment << " in: " << c.error;
    // The count was 0 before the failures, so the refused "five" and 1.5 left nothing behind.
    EXPECT_EQ(probe.count, 0);
}

TEST(HeadlessSessionTest, LoadsScenesFromTheBuildOrderAndFromText) {
    HeadlessSession session;
    ASSERT_TRUE(session.LoadScene("Sandbox")) << ::testing::PrintToString(session.loadErrors());
    EXPECT_EQ(session.world().scenes().activeSceneName(), "Sandbox");
    ASSERT_NE(session.FindObject("Canvas/Title"), nullptr);
    // A number picks the scene by its place in the build order.
    ASSERT_TRUE(session.LoadScene(0));

    EXPECT_FALSE(session.LoadScene("Nope"));
    // Exactly one error also shows that the two loads that succeeded left none behind.
    ASSERT_EQ(session.loadErrors().size(), 1u);
    EXPECT_NE(session.loadErrors()[0].find("not in the build order"), std::string::npos);
    EXPECT_FALSE(session.LoadScene(7));
    // The new error is again at the front, so each load starts its error list afresh.
    EXPECT_NE(session.loadErrors()[0].find("no scene at build index 7"), std::string::npos);

    // The second argument is the name used for the text in error messages, as the broken case
    // below shows.
    ASSERT_TRUE(session.LoadSceneText(
        R"({"objects": [{"name": "Root", "children": [{"name": "Leaf"}]}]})", "inline.json"));
    EXPECT_NE(session.FindObject("Root/Leaf"), nullptr);
    EXPECT_EQ(session.FindObject("Canvas"), nullptr) << "the previous scene is gone";
    // A lone brace is unfinished JSON, so parsing fails.
    EXPECT_FALSE(session.LoadSceneText("{", "broken.json"));
    ASSERT_FALSE(session.loadErrors().empty());
    EXPECT_NE(session.loadErrors()[0].find("broken.json"), std::string::npos);
}

TEST(HeadlessSessionTest, QuitReachesComponentsAndSaves) {
    HeadlessSession session;
    auto& alarm = session.world().CreateObject("Alarm").AddComponent<SessionAlarm>();
    session.prefs().SetInt("coins", 3);
    session.Quit();
    // No frame has run at this point, so the quit must reach components even before their first
    // frame.
    EXPECT_TRUE(alarm.quitSeen);
    // Quitting saves by itself: the coins set above were never saved explicitly.
    EXPECT_FALSE(session.prefs().HasUnsavedChanges());
    session.RunFrames(5);
    EXPECT_EQ(engine::Time::frameCount(), 0) << "no frames run after quitting";
}

class HeadlessSessionDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory. Clearing it first removes what an earlier run with the same id may have left.
        root_ = fs::path(::testing::TempDir()) / ("houndtown-session-" + std::to_string(getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Gives the same directory on each call, which is what lets a second session meet the first
    // one's files.
    HeadlessSession::Options InDataDir() const {
        HeadlessSession::Options options;
        options.dataDir = DataDirectory(root_ / "data");
        return options;
    }

    fs::path root_;
};

TEST_F(HeadlessSessionDataTest, KeepsPreferencesAndTheLogInTheDataDirectory) {
    {
        HeadlessSession session(InDataDir());
        session.prefs().SetString("dog", "Biscuit");
        // One process owns a store at a time; the refused session leaves the log file alone.
        EXPECT_THROW(HeadlessSession second(InDataDir()), engine::PreferenceStoreError);
        engine::Log::Info("hello from the session");
    }  // no explicit save: ending the session saves
    // Opens only because the block above has ended the first session and so let go of the store.
    HeadlessSession again(InDataDir());
    EXPECT_EQ(again.prefs().GetString("dog"), "Biscuit");
    std::ifstream log(root_ / "data" / "houndtown.log");
    std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    // The line was written by the first session and is read after the second has opened the
    // directory, so starting a session must not empty the log.
    EXPECT_NE(text.find("[info] hello from the session"), std::string::npos) << text;
}

}  // namespace
}  // namespace app
