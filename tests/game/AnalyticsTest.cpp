/*
 * Checks analytics and advert logging in two ways: inside the test process, and by running the
 * game executable on a script and reading the file it leaves. The in-process analytics tests build
 * a World first, because the static ProgressAnalytics and EventAnalytics calls take no world and
 * their events turn up in that world's AnalyticsLog service. File contents are compared as whole
 * lines, which fixes the sequence numbers, the key order and the spelling together. Warnings and
 * platform log lines are read through a LogCapture, which has to be alive before the call that
 * logs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "game/services/ZVK_Logger.h"
#include "game/services/ZVK_Logging.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/analytics/EventAnalytics.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "support/ProcessRunner.h"

namespace fs = std::filesystem;
using namespace ZVK_Mediation;

// POSIX leaves this declaration to the program. It is an array of "NAME=value" strings that ends
// with a null pointer.
extern char** environ;

namespace {

// A file that cannot be opened gives an empty list, because getline fails at once, so a missing
// file shows up as a mismatch in the caller's comparison. A last line without a newline is still
// returned.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The process id keeps test processes that run side by side apart. Within one process the same
// name gives the same directory, emptied again, so two tests that need their files at the same
// time must use different names.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the game on a script in a fresh data directory; the analytics file's lines, or none
// (with the failure recorded) when the script fails.
std::vector<std::string> PlayedAnalytics(const std::string& name, const std::string& script) {
    const fs::path dir = Scratch(name);
    std::vector<std::string> environment;
    // The game is started with a copy of this process's environment; the loop ends at the null
    // pointer.
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    const auto result = testing_support::ProcessRunner::Run(
        HT_HOUNDTOWN_EXE, {"--headless", "--data-dir", (dir / "data").string(), "--script", script},
        environment, dir);
    // ASSERT_EQ would not compile in a function that returns a value, so a failed run is recorded
    // here and the clean-up below still happens.
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    std::vector<std::string> lines = Lines(dir / "data" / AnalyticsLog::kFileName);
    fs::remove_all(dir);
    return lines;
}

}  // namespace

TEST(AnalyticsLogTest, LinesAreNumberedOnAcrossLaunchesAndATornLastLineIsCutOff) {
    const fs::path dir = Scratch("analytics-log");
    const fs::path file = dir / AnalyticsLog::kFileName;
    engine::ManualClock clock;
    // Each pass stands for one launch: its world is destroyed at the end of the body, and the
    // second pass opens the file the first one left, so its numbers must go on from 3.
    for (int launch = 0; launch < 2; ++launch) {
        engine::World world(clock);
        world.Service<AnalyticsLog>().OpenFile(file);
        ProgressAnalytics::Initialize();
        ProgressAnalytics::NewProgressionEvent(ProgressionStatus::Start, "free", 3);
    }
    // The temporary stream is closed at the end of this statement, so the fragment is on disk
    // before the next world opens the file. It has no newline and already claims number 5.
    std::ofstream(file, std::ios::app) << R"({"seq":5,"service":"ev)";  // a crash mid-line
    // Created after the first two launches, so the warning found below must come from the third.
    engine::LogCapture log;
    {
        engine::World world(clock);
        world.Service<AnalyticsLog>().OpenFile(file);
        // This event takes number 5, the one the torn fragment carried, which shows that the
        // fragment does not use up a number.
        EventAnalytics::LogEvent("rate_star_4");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "torn line"));
    EXPECT_EQ(
        Lines(file),
        (std::vector<std::string>{
            R"({"seq":1,"service":"progress","event":"initialize"})",
            R"({"seq":2,"service":"progress","event":"progression","status":"start","progression":"free","score":3})",
            R"({"seq":3,"service":"progress","event":"initialize"})",
            R"({"seq":4,"service":"progress","event":"progression","status":"start","progression":"free","score":3})",
            R"({"seq":5,"service":"events","event":"rate_star_4"})"}));
    fs::remove_all(dir);
}

TEST(AnalyticsLogTest, EventsTheServicesRefuseAreDroppedWithAWarning) {
    engine::ManualClock clock;
    engine::World world(clock);
    engine::LogCapture log;
    AnalyticsLog& analytics = world.Service<AnalyticsLog>();
    std::vector<std::string> observed;
    // No file is opened in this test; the observer hears of accepted events all the same.
    analytics.AddObserver([&observed](const AnalyticsEvent& e) { observed.push_back(e.name); });

    ProgressAnalytics::NewProgressionEvent(ProgressionStatus::Fail, "free", 1);  // not started
    ProgressAnalytics::Initialize();
    // The service is running by now, so the space in the placement is the one reason left to
    // refuse this event.
    ProgressAnalytics::NewAdEvent(AdAction::Show, AdType::Interstitial, "Admob", "bad place");
    // Four names with four different faults: empty, starting with a digit, holding a space, and 42
    // characters long.
    for (const char* name :
         {"", "4stars", "rate star", "a_name_that_is_far_longer_than_forty_chars"})
        EventAnalytics::LogEvent(name);
    // A good name after four refused ones shows that a refusal does not stop later events.
    EventAnalytics::LogEvent("rate_star_2");

    EXPECT_EQ(observed, (std::vector<std::string>{"initialize", "rate_star_2"}));
    EXPECT_EQ(log.Count("before the service was started"), 1);
    // "rate star" holds a space too, yet this count stays at 1: refused event names are reported
    // in the wording counted on the next line.
    EXPECT_EQ(log.Count("has a character the service refuses"), 1);
    EXPECT_EQ(log.Count("event analytics: event name"), 4);
}

TEST(AdvertLogTest, EachValueWritesItsStringAndTheRewardValuesNothing) {
    struct Case {
        ZVK_AdmobEvents value;
        const char* text;
    };
    for (const Case& c :
         {Case{ZVK_Initializing, "ZVK_AdmobInitializing"},
          Case{ZVK_Initialized, "ZVK_AdmobInitialized"},
          Case{ZVK_LoadInterstitial_High_Ecpm, "ZVK_Admob_iAd_LoadRequest_H_Ecpm"},
          Case{ZVK_Interstitial_NoInventory_High_Ecpm, "ZVK_Admob_iAd_NoInventery_H_Ecpm"},
          Case{ZVK_Interstitial_Loaded_Low_Ecpm, "ZVK_Admob_iAd_Loaded_L_Ecpm"},
          Case{ZVK_SmallBanner_NoInventory_LowEcpm, "ZVK_Admob_AB_NoInventory_L_Ecpm"},
          Case{ZVK_MediumBanner_Loaded_MediumEcpm, "ZVK_Admob_MB_Loaded_M_Ecpm"},
          Case{ZVK_RewardedVideo_Closed_High_Ecpm, "ZVK_Admob_rAd_Closed_H_Ecpm"},
          Case{ZVK_RewardedInterstitialNoInventory_L_ECPM, "ZVK_Admob_riAd_NoInventery_L_Ecpm"},
          Case{ZVK_RewardedInterstitialAdDisplayed_H_ECPM, "ZVK_Admob_riAd_Displayed_H_Ecpm"},
          Case{ZVK_RewardedInterstitialAdClosed_H_ECPM, "ZVK_Admob_riAd_Closed_H_Ecpm"},
          Case{ZVK_RewardedInterstitialAdClosed_L_ECPM, "ZVK_Admob_riAd_Closed_L_Ecpm"},
          Case{RewardedAdReward_H_ECPM, ""}, Case{RewardedAdReward_L_ECPM, ""},
          Case{RewardedInterstitialAdReward_H_ECPM, ""},
          Case{RewardedInterstitialAdReward_L_ECPM, ""}}) {
        // The value is printed as a number because the four reward rows share the same empty text
        // and could not be told apart in a failure.
        EXPECT_EQ(ZVK_Logger::LogString(c.value), c.text) << int(c.value);
    }
}

TEST(AdvertLogTest, TheSwitchSilencesTheGateButNotThePlatformLog) {
    engine::LogCapture log;
    // True is the silent setting. The flag is static, so it outlives this test, and both states
    // are set explicitly instead of relying on a default.
    ZVK_Logging::Logs = true;
    ZVK_Logger::ZVK_LogSender(ZVK_LoadInterstitial_High_Ecpm);
    ZVK_Logger::ZVK_MissionOrLevelFailEventLog("free", 2);
    EXPECT_TRUE(log.Lines().empty());
    ZVK_Logging::Logs = false;
    ZVK_Logger::ZVK_LogSender(ZVK_LoadInterstitial_High_Ecpm);
    ZVK_Logger::ZVK_LogSender(RewardedAdReward_M_ECPM);
    ZVK_Logger::ZVK_MissionOrLevelFailEventLog("free", 2);
    // Three calls were made but two lines are expected: the reward value in the middle writes
    // nothing.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("ZVK_ ZVK_Admob_iAd_LoadRequest_H_Ecpm"));
    EXPECT_TRUE(log.Contains("ZVK_ LevelFail_free_Level_Number_2"));
}

// A whole launch played by script: the start-up and the level's progression start, in order.
TEST(AnalyticsSessionTest, APlayedLevelLeavesItsEventsInTheLogLineByLine) {
    EXPECT_EQ(
        PlayedAnalytics("analytics-session",
                        std::string(HT_TEST_DATA_DIR) + "/scripts/analytics_level1.hts"),
        (std::vector<std::string>{
            R"({"seq":1,"service":"progress","event":"initialize"})",
            R"({"seq":2,"service":"progress","event":"progression","status":"start","progression":"challange","score":1})"}));
}

// The advert shows of a played level reach the file between its progression events.
TEST(AnalyticsSessionTest, APlayedLevelsAdvertsAreWrittenToTheFileInOrder) {
    EXPECT_EQ(
        PlayedAnalytics("analytics-adverts",
                        std::string(HT_TEST_DATA_DIR) + "/../scripts/player_analytics_level.hts"),
        (std::vector<std::string>{
            R"({"seq":1,"service":"progress","event":"initialize"})",
            R"({"seq":2,"service":"progress","event":"progression","status":"start","progression":"challange","score":1})",
            R"({"seq":3,"service":"progress","event":"ad","action":"show","adType":"interstitial","sdk":"Admob","placement":"Admob_Interstitial"})",
            R"({"seq":4,"service":"progress","event":"progression","status":"complete","progression":"challange","score":1})",
            R"({"seq":5,"service":"progress","event":"progression","status":"start","progression":"challange","score":2})"}));
}
