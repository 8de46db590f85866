/*
 * Checks the mission countdown by running small JSON scenes in a headless session and reading the
 * controller's fields, the HUD texts and the log. TimerRig loads a sound manager scene, stores the
 * game mode and level mode, and then loads the timer scene, because the controller's initial state
 * follows those preferences. The tests start a countdown with UpdateTimer, let time pass and
 * compare the display, the flags and the logged time-outs. isTimeOver and isGamePaused are static
 * and outlive a session, so the rig clears them when it is built and when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "tests/support/ContentText.h"

using engine::Color;

namespace {

// A HUD timer display with an animation, two end-screen texts and the controller, which
// starts levels of level mode 0 with 300 s.
const std::string kTimerObjects = R"(
  {"name": "HUD", "children": [
    {"name": "Timer", "children": [
      {"name": "Count", "components": [{"type": "Text"}, {"type": "Animator"}]}]},
    {"name": "CompleteTime", "components": [{"type": "Text"}]},
    {"name": "FailTime", "components": [{"type": "Text"}]}]},
  {"name": "Clock", "components": [{"type": "ZVK_TimeController", "fields": {
    "timecounterText": {"ref": "HUD/Timer/Count"},
    "TimeHowsave": [{"ref": "HUD/CompleteTime"}, {"ref": "HUD/FailTime"}],
    "TimerObject": {"ref": "HUD/Timer"}, "timeForFreeCoin": 300}}]})";

// With the UI manager's fail screen, which stops the timer and shows itself.
const std::string kTimerScene = R"({"objects": [)" + kTimerObjects + R"(,
  {"name": "Ui", "components": [{"type": "ZVK_UiManager", "fields": {"Fail": {"ref": "Ui/Fail"}}}],
   "children": [{"name": "Fail", "active": false}]}
]})";
// Without any screen: nothing stops the timer when it runs out.
const std::string kTimerAlone = R"({"objects": [)" + kTimerObjects + "]}";

// A constructor cannot use the ASSERT macros, so a failed load is kept in loaded. A test has to
// assert it before calling timer(), which dereferences Instance unchecked.
struct TimerRig {
    // The game mode and level mode the scene starts in.
    explicit TimerRig(const std::string& mode, int levelMode = 0,
                      const std::string& scene = kTimerScene) {
        Reset();
        // Supplies the ZVK_SoundManager::Instance that some tests read. The timer scenes have no
        // sound manager of their own, and this one stays reachable after the second load.
        EXPECT_TRUE(session.LoadSceneText(
            testing_support::ReadSceneText("common/soundmanager.json"), "sound.json"));
        session.RunFrames(1);
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetLevelMode(levelMode);
        loaded = session.LoadSceneText(scene, "timer-test.json");
        EXPECT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
        // This frame lasts 1/60 s, so a countdown that starts with the scene has already lost
        // about 0.017 s when the test body begins.
        session.RunFrames(1);
    }
    ~TimerRig() { Reset(); }

    static void Reset() {
        ZVK_TimeController::isTimeOver = false;
        ZVK_TimeController::isGamePaused = false;
    }

    ZVK_TimeController& timer() { return *ZVK_TimeController::Instance; }
    engine::Text& Label(const std::string& path) {
        return *session.FindObject(path)->GetComponent<engine::Text>();
    }
    engine::Text& display() { return Label("HUD/Timer/Count"); }
    bool TimerShown() { return session.FindObject("HUD/Timer")->activeSelf(); }
    // An empty result means the run succeeded; any other text becomes the failure message.
    void Run(double seconds) { EXPECT_EQ(session.RunGameSeconds(seconds), ""); }
    // Time-outs handled so far: the controller logs each one.
    int fails() { return session.log().Count("Called Failed"); }
    // Yields false for a scene that has no fail screen, such as kTimerAlone, instead of
    // dereferencing null.
    bool FailShown() {
        engine::GameObject* fail = session.FindObject("Ui/Fail");
        return fail && fail->activeSelf();
    }

    app::HeadlessSession session;
    bool loaded = false;
};

TEST(MissionTimerTest, FormatTimeWritesMinutesSecondsAndRoundedMilliseconds) {
    TimerRig rig("challange");
    ASSERT_TRUE(rig.loaded);
    struct Case {
        float time;
        const char* text;
    };
    // Minutes, seconds and milliseconds are formatted separately: 75.25 gives 1, 15 and 250.
    // Rounding does not carry, so the 999.6 ms of 61.9996 become 1000 and the seconds stay at 1.
    // Below zero each non-zero part has its own sign, and minutes run past 59 because there is no
    // hour field.
    for (const Case& c :
         {Case{75.25f, "01:15.250"}, Case{9.5f, "00:09.500"}, Case{0.0f, "00:00.000"},
          Case{61.9996f, "01:01.1000"}, Case{-0.5f, "00:00.-500"}, Case{-75.25f, "-01:-15.-250"},
          Case{3600.0f, "60:00.000"}, Case{0.0004f, "00:00.000"}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(rig.timer().FormatTime(c.time), c.text);
        // The formatted string is also kept in timeText, so the two must agree after each call.
        EXPECT_EQ(rig.timer().timeText, c.text);
    }
}

TEST(MissionTimerTest, CreationFollowsTheGameMode) {
    struct Case {
        const char* mode;
        int levelMode;
        bool running;
        float remaining;
        bool shown;
    };
    // The mode is compared with case: "free" leaves the timer stopped and hidden, while "Free"
    // behaves like the challenge mode.
    for (const Case& c :
         {Case{"free", 0, false, 300.0f, false}, Case{"challange", 0, true, 300.0f, true},
          Case{"Free", 0, true, 300.0f, true}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.levelMode));
        TimerRig rig(c.mode, c.levelMode);
        ASSERT_TRUE(rig.loaded);
        EXPECT_EQ(rig.timer().StartTimer, c.running);
        // The tolerance covers the one frame that the rig has already run.
        EXPECT_NEAR(rig.timer().timeToCompleteLevel, c.remaining, 0.05f);
        EXPECT_EQ(rig.TimerShown(), c.shown);
        // isTiming is set even where StartTimer is not; the two flags are separate.
        EXPECT_TRUE(rig.timer().isTiming);
    }
}

TEST(MissionTimerTest, ALevelCountsDownTurnsRedInTheLastTenSecondsAndFailsOnce) {
    TimerRig rig("challange");
    ASSERT_TRUE(rig.loaded);
    rig.timer().UpdateTimer(30.0f);
    EXPECT_TRUE(rig.TimerShown());
    rig.session.RunFrames(1);
    // One frame of 1/60 s has been taken off: 30 - 0.0167 = 29.983.
    EXPECT_EQ(rig.display().text, "00:29.983");
    EXPECT_EQ(rig.display().color, Color::White());

    // 29.983 - 19.9 leaves 10.083 s, just outside the red range; the next 0.2 s lead to 9.883 s,
    // just inside it.
    rig.Run(19.9);
    EXPECT_EQ(rig.display().color, Color::White()) << rig.display().text;
    rig.Run(0.2);
    EXPECT_EQ(rig.display().color, Color::Red()) << rig.display().text;
    EXPECT_EQ(rig.fails(), 0);

    // 9.883 - 10 is below zero, so the time-out falls within this run.
    rig.Run(10.0);
    EXPECT_EQ(rig.fails(), 1);
    EXPECT_TRUE(rig.FailShown());
    EXPECT_TRUE(ZVK_TimeController::isTimeOver);
    // Cleared by the fail screen of kTimerScene; without that screen the flag stays set.
    EXPECT_FALSE(rig.timer().StartTimer);
    EXPECT_FALSE(rig.TimerShown());
    EXPECT_EQ(rig.session.log().Count("Called Failed"), 1);
    EXPECT_EQ(rig.session.log().Count("here my bady"), 1);
    EXPECT_FALSE(ZVK_SoundManager::Instance->effectsSource()->enabled());

    // A new countdown starts white and can fail again.
    rig.timer().UpdateTimer(1.0f);
    // Checked before another frame runs: UpdateTimer itself clears the time-out and the red
    // colour.
    EXPECT_FALSE(ZVK_TimeController::isTimeOver);
    EXPECT_EQ(rig.display().color, Color::White());
    rig.Run(2.0);
    EXPECT_EQ(rig.fails(), 2);
}

TEST(MissionTimerTest, TheTimeOutIsHandledOnceEvenIfNothingStopsTheTimer) {
    TimerRig rig("challange", 0, kTimerAlone);
    ASSERT_TRUE(rig.loaded);
    // Half a second followed by a run of five leaves many frames in which a time-out that is not
    // latched would be logged again.
    rig.timer().UpdateTimer(0.5f);
    rig.Run(5.0);
    EXPECT_EQ(rig.fails(), 1);
    EXPECT_TRUE(rig.timer().StartTimer);
    // Below zero the time is no longer lowered.
    EXPECT_GT(rig.timer().timeToCompleteLevel, -0.1f);
    // The countdown stops at its first value below zero, at most about one frame (0.017 s) under
    // it.
    EXPECT_LT(rig.timer().timeToCompleteLevel, 0.0f);
}

TEST(MissionTimerTest, AFreeModeMissionNeverTurnsRedAndFailsOnceThenHidesTheTimer) {
    TimerRig rig("free");
    ASSERT_TRUE(rig.loaded);
    rig.timer().UpdateTimer(12.0f);
    EXPECT_TRUE(rig.TimerShown());
    // Leaves about 1 s, deep in the range that turns red in the challenge mode.
    rig.Run(11.0);
    EXPECT_EQ(rig.display().color, Color::White());
    rig.Run(2.0);
    EXPECT_EQ(rig.fails(), 1);
    EXPECT_TRUE(rig.FailShown());
    EXPECT_FALSE(rig.timer().StartTimer);
    EXPECT_FALSE(rig.TimerShown());
    EXPECT_TRUE(ZVK_TimeController::isTimeOver);
    EXPECT_EQ(rig.session.log().Count("here my bady"), 0);
    // A further run shows that the finished mission does not log a second time-out.
    rig.Run(2.0);
    EXPECT_EQ(rig.fails(), 1);
}

TEST(MissionTimerTest, TheCountdownRunsOnGameTime) {
    TimerRig rig("free");
    ASSERT_TRUE(rig.loaded);
    rig.timer().UpdateTimer(30.0f);
    engine::Time::SetTimeScale(0.1f);
    // Two real seconds at a tenth of the speed are 0.2 game seconds, hence 30 - 0.2 = 29.8. The
    // scale of zero that follows must leave this value as it is.
    rig.session.RunRealSeconds(2.0);
    EXPECT_NEAR(rig.timer().timeToCompleteLevel, 29.8f, 0.01f);
    engine::Time::SetTimeScale(0.0f);
    rig.session.RunRealSeconds(2.0);
    EXPECT_NEAR(rig.timer().timeToCompleteLevel, 29.8f, 0.01f);
    engine::Time::SetTimeScale(1.0f);
    // With the time scale back at 1, it is the flag alone that holds the countdown.
    ZVK_TimeController::isGamePaused = true;
    rig.Run(2.0);
    EXPECT_NEAR(rig.timer().timeToCompleteLevel, 29.8f, 0.01f);
}

TEST(MissionTimerTest, ABonusAddsTimeTurnsTheDisplayBlackForGoodAndHidesIt) {
    struct Case {
        // A member pointer lets both bonus methods run through the same checks.
        void (ZVK_TimeController::*bonus)();
        float seconds;
    };
    for (const Case& c : {Case{&ZVK_TimeController::TimeReward, 120.0f},
                          Case{&ZVK_TimeController::TimeReward60Sec, 60.0f}}) {
        SCOPED_TRACE(c.seconds);
        TimerRig rig("challange");
        ASSERT_TRUE(rig.loaded);
        // Set beforehand so that the check below can show the bonus clearing it.
        rig.timer().isplayerwarning = true;
        rig.timer().UpdateTimer(5.0f);
        rig.session.RunFrames(1);
        // Read after the frame and compared without another one, so the bonus must add exactly its
        // own seconds.
        const float before = rig.timer().timeToCompleteLevel;

        (rig.timer().*c.bonus)();
        EXPECT_FLOAT_EQ(rig.timer().timeToCompleteLevel, before + c.seconds);
        EXPECT_FALSE(rig.timer().isplayerwarning);
        EXPECT_TRUE(rig.timer().isrewardAlready);
        EXPECT_EQ(rig.display().color, Color::Black());
        EXPECT_FALSE(rig.display().GetComponent<engine::Animator>()->enabled());
        EXPECT_FALSE(rig.TimerShown());
        EXPECT_FALSE(ZVK_SoundManager::Instance->effectsSource()->enabled());

        // Into the last ten seconds again: still black.
        rig.Run(c.seconds - 2.0f);
        // For 120 s: 4.983 + 120 - 118 leaves 6.983 s. The warning switch is off by now, so it is
        // not what keeps the red away.
        EXPECT_LT(rig.timer().timeToCompleteLevel, 10.0f);
        EXPECT_EQ(rig.display().color, Color::Black());
    }
}

TEST(MissionTimerTest, TheWarningSwitchKeepsTheDisplayWhite) {
    TimerRig rig("challange");
    ASSERT_TRUE(rig.loaded);
    // One second is left at the end, where the challenge mode would show red without this switch.
    rig.timer().isplayerwarning = true;
    rig.timer().UpdateTimer(3.0f);
    rig.Run(2.0);
    EXPECT_EQ(rig.display().color, Color::White());
}

TEST(MissionTimerTest, StartingOnFailTimeGivesTenSecondsAndClearsTheTimeOut) {
    TimerRig rig("challange", 0, kTimerAlone);
    ASSERT_TRUE(rig.loaded);
    // In the scene without screens the timer is still running after the time-out, so
    // starton_failtime acts on a live countdown.
    rig.timer().UpdateTimer(0.1f);
    rig.Run(1.0);
    ASSERT_EQ(rig.fails(), 1);
    ZVK_TimeController::isGamePaused = true;

    rig.timer().starton_failtime();
    EXPECT_FLOAT_EQ(rig.timer().timeToCompleteLevel, 10.0f);
    EXPECT_FALSE(ZVK_TimeController::isTimeOver);
    EXPECT_FALSE(ZVK_TimeController::isGamePaused);
    // Eleven seconds outlast the ten granted; the second time-out shows that the once-only latch
    // was released too.
    rig.Run(11.0);
    EXPECT_EQ(rig.fails(), 2);
}

TEST(MissionTimerTest, StopTimerWritesTheElapsedTimeOfTheFirstStopIntoEveryEndScreen) {
    TimerRig rig("challange");
    ASSERT_TRUE(rig.loaded);
    // The limit lies far above the 187.8 s to be run, so no time-out can stop the clock first.
    rig.timer().UpdateTimer(1000.0f);
    rig.Run(187.8);  // 3 min 7.8 s, plus the first frame
    rig.timer().StopTimer();
    EXPECT_FALSE(rig.timer().StartTimer);
    EXPECT_FALSE(rig.timer().isTiming);
    EXPECT_FALSE(rig.TimerShown());
    // The text has no fraction: 187.8 s are 3 min 7.8 s, written as 03:07.
    EXPECT_EQ(rig.Label("HUD/CompleteTime").text, "03:07");
    EXPECT_EQ(rig.Label("HUD/FailTime").text, "03:07");

    // A later mission of the same scene shows the same elapsed time.
    rig.timer().UpdateTimer(100.0f);
    rig.Run(60.0);
    rig.timer().StopTimer();
    // Had the elapsed time gone on counting, the 60 s would have made this 04:07.
    EXPECT_EQ(rig.Label("HUD/FailTime").text, "03:07");
}

TEST(MissionTimerTest, MissingReferencesAreNamedAndSkipped) {
    TimerRig rig("challange", 0, R"({"objects": [
      {"name": "Clock", "components": [{"type": "ZVK_TimeController", "fields": {
        "TimeHowsave": [null], "timeForFreeCoin": 5}}]}]})");
    ASSERT_TRUE(rig.loaded);
    for (const char* missing : {"no timecounterText", "no TimerObject", "TimeHowsave[0]"})
        EXPECT_TRUE(rig.session.log().Contains(engine::LogLevel::Warning, missing)) << missing;
    // No frame runs between these four calls, so just the last countdown, of 0.5 s, can reach zero
    // and log a time-out. Each call must cope with the missing display, timer object and
    // end-screen entry.
    rig.timer().UpdateTimer(1.0f);
    rig.timer().TimeReward();
    rig.timer().StopTimer();
    rig.timer().UpdateTimer(0.5f);
    rig.Run(1.0);
    EXPECT_EQ(rig.fails(), 1);
}

}  // namespace
