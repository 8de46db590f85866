/*
 * Checks what the end screens, stepped counters and balance labels do to the player's coins and to
 * the text on show. A test writes the preferences it needs, loads a small gameplay scene from a
 * temporary file, then switches a screen on or calls a component method by name. It runs frames
 * and reads back the stored balance, the labels, the log and the sounds played. The stored balance
 * and the labels are checked apart, because a screen credits the coins when it opens and the
 * labels only catch up over later frames. Preferences and the time scale are reached through
 * static calls, so a test has to set them itself rather than expect them from the fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/CoinManager.h"
#include "game/gameplay/ZVK_LevelComlete.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_MoneyCounter.h"
#include "game/gameplay/ZVK_NumberCounterAuto.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "support/FreePlayScene.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// The end screens of a gameplay scene with what they touch: the level manager's reward table,
// the sound manager, a complete and a fail screen with their counters, the daily-style stepped
// counter, the level-complete panel and the two balance labels.
constexpr const char* kGameplay = R"({"objects": [
  {"name": "SoundManager", "tag": "SoundManager",
   "components": [
     {"type": "AudioSource", "fields": {"clip": "gameplay_music", "playOnAwake": false}},
     {"type": "ZVK_SoundManager", "fields": {
       "BgSound": "gameplay_music", "click": "ui_click", "LevelComplete": "level_complete",
       "timer": "timer_tick"}}],
   "children": [{"name": "Effects",
                 "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]},
  {"name": "Manager", "components": [{"type": "ZVK_LevelManager", "fields": {
     "Reward": [100, 500, 300, 1200], "coinsCounter": 25}}]},
  {"name": "Complete", "active": false,
   "components": [
     {"type": "AudioSource", "fields": {"playOnAwake": false}},
     {"type": "ZVK_MoneyCounter", "fields": {
       "rewradMoneyText": [{"ref": "Complete/Reward"}, {"ref": "Complete/Balance"}],
       "coinsSource": {"ref": "Complete"}, "coinsCountSound": "coin_count",
       "kmText": {"ref": "Complete/Km"}, "startsObj": {"ref": "Complete/Stars"},
       "AllButton": {"ref": "Complete/All"}, "DoubleRewardBtn": {"ref": "Complete/Double"},
       "NoThanksButton": {"ref": "Complete/NoThanks"},
       "Threebutton": {"ref": "Complete/Three"}}}],
   "children": [
     {"name": "Reward", "components": [{"type": "Text"}]},
     {"name": "Balance", "components": [{"type": "Text"}]},
     {"name": "Km", "components": [{"type": "Text"}]},
     {"name": "Stars", "active": false},
     {"name": "All", "active": false},
     {"name": "Double", "active": false},
     {"name": "NoThanks", "active": false},
     {"name": "Three"}]},
  {"name": "Fail", "active": false,
   "components": [{"type": "ZVK_MoneyCounter", "fields": {
     "isFail": true, "reward": 500,
     "rewradMoneyText": [{"ref": "Fail/Reward"}, {"ref": "Fail/Balance"}]}}],
   "children": [
     {"name": "Reward", "components": [{"type": "Text"}]},
     {"name": "Balance", "components": [{"type": "Text", "fields": {"text": "-"}}]}]},
  {"name": "Bare", "active": false, "components": [{"type": "ZVK_MoneyCounter"}]},
  {"name": "Counter",
   "components": [
     {"type": "AudioSource", "fields": {"playOnAwake": false}},
     {"type": "ZVK_NumberCounterAuto", "fields": {
       "numOfiteration": 10, "rate": 0.1,
       "rewradMoneyText": [{"ref": "Counter/Label"}],
       "coinsSource": {"ref": "Counter"}, "coinsCountSound": "coin_count"}}],
   "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
  {"name": "LevelPanel", "active": false,
   "components": [
     {"type": "AudioSource", "fields": {"playOnAwake": false}},
     {"type": "ZVK_LevelComlete", "fields": {
       "allcoin": {"ref": "LevelPanel/AllCoin"}, "LOADING": {"ref": "Loading"},
       "nextbutton": {"ref": "LevelPanel/Next"}, "starobj": {"ref": "LevelPanel/Stars"},
       "audio": {"ref": "LevelPanel"}}}],
   "children": [
     {"name": "AllCoin", "components": [{"type": "Text"}]},
     {"name": "Next"},
     {"name": "Stars"}]},
  {"name": "Loading", "active": false},
  {"name": "CoinLabel",
   "components": [{"type": "CoinManager", "fields": {"coinsText": {"ref": "CoinLabel"}}},
                  {"type": "Text"}]},
  {"name": "CoinBar", "components": [{"type": "Text", "fields": {"text": "?"}},
                                     {"type": "CoinBar"}]},
  {"name": "BareBar", "components": [{"type": "CoinBar"}]}
]})";

// The folder is made first, since an output stream doesn't create missing directories. The stream
// is a temporary, so the file is flushed and closed by the end of its statement and can be read
// straight afterwards.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Holds one headless session and a private folder with its two scene files. A test may call Load
// several times on the same session, which replaces the scene, so references to objects or
// components must be fetched again after each Load.
class CoinRewardsTest : public ::testing::Test {
  protected:
    CoinRewardsTest() {
        WriteFile(dir / "menu.json", R"({"objects": [{"name": "Menu"}]})");
        WriteFile(dir / "gameplay.json", kGameplay);
        // The build order ties scene names to files. The names are the ones the level panel's
        // buttons lead to, so both scenes have to be registered for those buttons to work.
        engine::BuildOrder order;
        order.Add("ZVK_MainMenu", dir / "menu.json");
        order.Add("ZVK_GamePlay", dir / "gameplay.json");
        session.world().scenes().SetBuildOrder(order);
    }
    ~CoinRewardsTest() override {
        // Passing an error code picks the overload that reports a failed removal instead of
        // throwing. An exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // A failed ASSERT returns from this helper only, so the calling test still carries on after a
    // scene that didn't load. The single frame gives the new scene's components a first update
    // before a test looks at them.
    void Load() {
        ASSERT_TRUE(session.LoadScene("ZVK_GamePlay"))
            << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
    }
    // The mission number is an index into the scene's Reward table of 100, 500, 300 and 1200,
    // counted from zero: mission 3 pays 1200 and mission 1 pays 500.
    void FreeMission(int mission) {
        PrefsManager::SetGameMode("free");
        PrefsManager::SetCurrentMission(mission);
    }
    // In level mode 0 the level indexes the same Reward table, so level 1 pays 500. The mode also
    // decides which series of levels the level-complete panel unlocks.
    void Level(int mode, int level) {
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(mode);
        PrefsManager::SetCurrentLevel(level);
    }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    bool Active(const std::string& path) { return Object(path).activeSelf(); }
    // The component is used without a null check, so the path must name an object that has a Text.
    // Component below has the same precondition for its type.
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    template <class T>
    T& Component(const std::string& path) {
        return *Object(path).GetComponent<T>();
    }
    // Counts every play in the log so far, not only those since the last step of a test. Each
    // comparison adds 0 or 1.
    int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == clip;
        return n;
    }
    // Runs frames until the labels stop changing for a second of game time, recording every
    // new text each shows and the game time (from the call) it appeared.
    struct Shown {
        std::vector<std::string> texts;
        std::vector<float> times;
    };
    // The texts on show at the call are the baseline and aren't recorded, so the first entry is
    // the first change. Labels are compared once a frame: two changes within one frame would be
    // seen as one, which is why tests of fast counts raise the frame rate first. A label that
    // never changes ends the watch after one second, and so does any pause that long in the middle
    // of a count. Both limits are in game time, so that time must be advancing or the loop
    // wouldn't end.
    std::vector<Shown> WatchAll(const std::vector<std::string>& labels,
                                double limitSeconds = 10.0) {
        std::vector<Shown> shown(labels.size());
        std::vector<std::string> last;
        for (const std::string& label : labels) last.push_back(TextOf(label));
        const float start = engine::Time::time();
        float lastChange = start;
        while (engine::Time::time() - start < limitSeconds &&
               engine::Time::time() - lastChange < 1.0f) {
            session.RunFrames(1);
            for (size_t i = 0; i < labels.size(); ++i) {
                const std::string now = TextOf(labels[i]);
                if (now == last[i]) continue;
                shown[i].texts.push_back(now);
                shown[i].times.push_back(engine::Time::time() - start);
                last[i] = now;
                lastChange = engine::Time::time();
            }
        }
        return shown;
    }
    Shown Watch(const std::string& label) { return WatchAll({label})[0]; }

    // The process id keeps test programs running side by side out of each other's files. Tests
    // within one process reuse the same path, each writing its scene files afresh.
    const fs::path dir = fs::temp_directory_path() / ("ht-coins-" + std::to_string(getpid()));
    app::HeadlessSession session;
};

// Builds the texts a count should show. The strict comparison leaves the target to the last line,
// so it appears once even when the steps hit it exactly. Steps(50, 1200, 50) gives 50 to 1,150 and
// then 1,200, 24 texts; Steps(50, 2225, 50) gives 50 to 2,200 and then 2,225, 45 texts.
std::vector<std::string> Steps(int from, int to, int by) {
    std::vector<std::string> out;
    for (int n = from; n < to; n += by) out.push_back(ZVK_MoneyCounter::FormatN0(n));
    out.push_back(ZVK_MoneyCounter::FormatN0(to));
    return out;
}

}  // namespace

TEST(MoneyCounterFormat, GroupsThousandsWithCommas) {
    // The cases sit on the edges of grouping: 999 and 1000 on either side of the first comma, and
    // -300 and 100000, where a full leading group must not get a comma in front. The smallest int
    // is written as a subtraction because 2147483648 doesn't fit an int, and its negation doesn't
    // either.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},           {999, "999"},           {1000, "1,000"},
        {-300, "-300"},     {1234567, "1,234,567"}, {-2147483647 - 1, "-2,147,483,648"},
        {100000, "100,000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(ZVK_MoneyCounter::FormatN0(value), text);
}

TEST_F(CoinRewardsTest, CompletingAMissionCreditsAtOnceThenCountsRewardAndBalanceBy50) {
    FreeMission(3);
    PrefsManager::SetCoinsValue(1000);
    Load();
    // Slowed down on purpose, so that the check for 1.0 below can only pass if opening the screen
    // resets the time scale.
    engine::Time::SetTimeScale(0.1f);
    session.SetFps(50);  // one frame per step of the count

    Object("Complete").SetActive(true);
    // 1,200 for mission 3 and the 25 coins picked up on the way, before anything moves.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2225);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Active("Complete/All"));
    EXPECT_TRUE(Active("Complete/Double"));
    EXPECT_TRUE(Active("Complete/NoThanks"));
    EXPECT_FALSE(Active("Complete/Three"));
    const std::string km = TextOf("Complete/Km");
    EXPECT_TRUE(km.size() > 3 && km.substr(km.size() - 3) == " km") << km;
    // The list holds the targets still to be counted, in the order of the labels: the reward, then
    // the new balance of 1000 + 1200 + 25.
    EXPECT_EQ(Component<ZVK_MoneyCounter>("Complete").addCointList, (std::vector<int>{1200, 2225}));

    // At 50 frames a second this is 24 frames, one short of the half second, so neither the stars
    // nor the first step may be there yet.
    session.RunGameSeconds(0.48);
    EXPECT_FALSE(Active("Complete/Stars"));
    EXPECT_EQ(TextOf("Complete/Reward"), "");

    // Half a second in, the stars; the reward climbs 50 a step in 24 steps, 0.02 s apart, and
    // then the balance, in 45.
    const std::vector<Shown> shown = WatchAll({"Complete/Reward", "Complete/Balance"});
    EXPECT_TRUE(Active("Complete/Stars"));
    const Shown& reward = shown[0];
    const Shown& balance = shown[1];
    EXPECT_EQ(reward.texts, Steps(50, 1200, 50));
    ASSERT_EQ(reward.times.size(), 24u);
    // Times run from the start of the watch at 0.48 s, so 0.02 here means the first step falls on
    // the half second itself. Below, 24 steps have 23 gaps between them, and the balance follows
    // one step after the reward is done.
    EXPECT_NEAR(reward.times.front(), 0.02f, 0.005f);
    EXPECT_NEAR(reward.times.back() - reward.times.front(), 23 * 0.02f, 0.005f);
    EXPECT_EQ(balance.texts, Steps(50, 2225, 50));
    ASSERT_EQ(balance.times.size(), 45u);
    EXPECT_NEAR(balance.times.front() - reward.times.back(), 0.02f, 0.005f);
    EXPECT_NEAR(balance.times.back() - balance.times.front(), 44 * 0.02f, 0.005f);
    EXPECT_EQ(TextOf("Complete/Reward"), "1,200");
    EXPECT_TRUE(Component<ZVK_MoneyCounter>("Complete").addCointList.empty());
    EXPECT_EQ(Plays("coin_count"), 2);  // one rattle per label
    EXPECT_FALSE(Component<engine::AudioSource>("Complete").isPlaying());
    EXPECT_TRUE(session.log().Contains("TimeScale: 1"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2225);  // counting adds nothing more

    // Closing the screen brings the music back; opening it again pays again.
    engine::AudioSource& music = *ZVK_SoundManager::Instance->musicSource();
    // Stopped by hand first, so that music playing after the screen closes must have been started
    // by the closing.
    music.Stop();
    Object("Complete").SetActive(false);
    EXPECT_TRUE(music.isPlaying());
    Object("Complete").SetActive(true);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2225 + 1225);
}

TEST_F(CoinRewardsTest, ClosingTheScreenMidCountKeepsTheWholeCredit) {
    Level(0, 1);
    PrefsManager::SetCoinsValue(0);
    Load();
    Object("Complete").SetActive(true);
    // The count begins at half a second, so this closes the screen about 0.1 s into it. The credit
    // was made on opening: closing neither takes back the uncounted part nor lets a later step add
    // to it.
    session.RunGameSeconds(0.6);
    Object("Complete").SetActive(false);
    session.RunGameSeconds(1.0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 525);  // Reward[1] in level mode 0, plus 25
}

TEST_F(CoinRewardsTest, FailingTakes800OffAndLeavesANegativeTargetUncounted) {
    // Level mode 2 has no table: the screen's own 500 is the reward.
    Level(2, 4);
    PrefsManager::SetCoinsValue(100);
    Load();
    Object("Fail").SetActive(true);
    // The reward becomes 500 - 800 = -300, and the level's 25 coins still count, so the stored
    // balance is -175 and isn't held at zero. The reward label reads -300, while the balance label
    // keeps the "-" it has in the scene.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 - 300 + 25);
    session.RunGameSeconds(1.0);
    EXPECT_EQ(TextOf("Fail/Reward"), "-300");
    EXPECT_EQ(TextOf("Fail/Balance"), "-");
}

TEST_F(CoinRewardsTest, DoublingShowsTwiceTheRewardAndPaysItOnceMore) {
    FreeMission(1);  // 500 from the table
    PrefsManager::SetCoinsValue(0);
    Load();
    auto& counter = Component<ZVK_MoneyCounter>("Complete");
    Object("Complete").SetActive(true);
    // Changed after the opening has already credited 500 + 25, so the doubling can be told apart
    // from that first payment: it must read the field as it is now, show 2 x 700 and add 700 to
    // 525.
    counter.reward = 700;  // as a scene with a bigger prize would have it
    session.RunGameSeconds(2.0);
    // Hidden here so that its being active at the end can only come from DoubleReward.
    Object("Complete/All").SetActive(false);

    ASSERT_EQ(session.Call("Complete", "ZVK_MoneyCounter.DoubleReward"), "");
    EXPECT_EQ(TextOf("Complete/Reward"), "1,400");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 525 + 700);
    EXPECT_EQ(TextOf("Complete/Balance"), "1,225") << "the balance shown is the new one";
    EXPECT_FALSE(Active("Complete/Double"));
    EXPECT_TRUE(Active("Complete/All"));
}

// The table has four entries, so the valid numbers are 0 to 3. The cases take one far past the
// end, one below zero and 4, the first number past the end. Each falls back on the screen's own
// 250, to which the 25 coins picked up are still added, making 275.
TEST_F(CoinRewardsTest, ARewardTableWithoutTheNumberWarnsAndKeepsTheScreensReward) {
    struct Case {
        const char* gameMode;
        int mission;
        int level;
        const char* warning;
    };
    for (const Case& c : {Case{"free", 9, 0, "no entry for mission 9"},
                          Case{"free", -1, 0, "no entry for mission -1"},
                          Case{"challange", 0, 4, "no entry for level 4"}}) {
        SCOPED_TRACE(c.warning);
        PrefsManager::SetGameMode(c.gameMode);
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetCurrentMission(c.mission);
        PrefsManager::SetCurrentLevel(c.level);
        // The cases share one session and its preferences, so the balance is put back to zero
        // before each of them.
        PrefsManager::SetCoinsValue(0);
        Load();
        Component<ZVK_MoneyCounter>("Complete").reward = 250;
        Object("Complete").SetActive(true);
        EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning, c.warning));
        EXPECT_TRUE(session.log().Contains("ZVK_LevelManager.Reward"));
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 275);
    }
}

TEST_F(CoinRewardsTest, ACounterWithNothingWiredAndNoLevelManagerStillPaysAndEnds) {
    FreeMission(0);
    PrefsManager::SetCoinsValue(10);
    Load();
    // Without the manager there is neither a reward table nor a coin count, so the screen pays
    // just its own 40: 10 + 40 = 50, and 90 after doubling. The static pointer has to be null
    // before the screen opens, or the manager's values would still come in.
    session.world().Destroy(Object("Manager"));
    session.RunFrames(1);
    ASSERT_EQ(ZVK_LevelManager::instace, nullptr);
    Component<ZVK_MoneyCounter>("Bare").reward = 40;
    Object("Bare").SetActive(true);
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning, "no level manager"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 50);
    session.RunGameSeconds(2.0);
    EXPECT_TRUE(Component<ZVK_MoneyCounter>("Bare").addCointList.empty());
    ASSERT_EQ(session.Call("Bare", "ZVK_MoneyCounter.DoubleReward"), "");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 90);
}

// --- the stepped counter ---

TEST_F(CoinRewardsTest, UpdateScoreCountsInTenEqualStepsAndAddsTheRestAtTheEnd) {
    Load();
    engine::Time::SetTimeScale(0.1f);
    ASSERT_EQ(session.Call("Counter", "ZVK_NumberCounterAuto.UpdateScore", 105), "");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(TextOf("Counter/Label"), "0");

    const Shown shown = Watch("Counter/Label");
    // Ten steps of 105 / 10 in whole numbers make 10 each and reach 100; the 5 left over come as
    // an eleventh text. The sound plays ten times, one fewer than there are texts.
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"10", "20", "30", "40", "50", "60", "70", "80",
                                                     "90", "100", "105"}));
    ASSERT_EQ(shown.times.size(), 11u);
    EXPECT_NEAR(shown.times[0], 0.2f, 0.02f);                   // after a fifth of a second
    EXPECT_NEAR(shown.times[9] - shown.times[0], 0.9f, 0.02f);  // a step every 0.1 s
    EXPECT_NEAR(shown.times[10] - shown.times[9], 0.1f, 0.02f);
    EXPECT_EQ(Plays("coin_count"), 10);
    EXPECT_TRUE(Component<ZVK_NumberCounterAuto>("Counter").addCointList.empty());
}

TEST_F(CoinRewardsTest, OnCheckingRecountsAfterASecondAndNoStepsShowsTheValueAtOnce) {
    Load();
    auto& counter = Component<ZVK_NumberCounterAuto>("Counter");
    counter.reward = 42;
    // With no steps there is nothing to divide the value by, so 42 must appear whole. The two runs
    // bracket the one-second delay at 0.95 s and 1.05 s, and the label is still empty at the
    // first, without even the starting 0.
    counter.numOfiteration = 0;
    ASSERT_EQ(session.Call("Counter", "ZVK_NumberCounterAuto.OnChecking"), "");
    session.RunGameSeconds(0.95);
    EXPECT_EQ(TextOf("Counter/Label"), "");
    session.RunGameSeconds(0.1);
    EXPECT_EQ(TextOf("Counter/Label"), "42");
}

// --- the level-complete panel ---

TEST_F(CoinRewardsTest, TheLevelPanelUnlocksTheNextLevelOfItsSeriesOnlyFromTheHighest) {
    struct Case {
        int mode;
        int level;
        int unlocked;
        int after;
        const char* logged;
    };
    for (const Case& c : {Case{0, 5, 5, 6, "FirstMode5 6"}, Case{0, 3, 5, 5, "FirstMode3 5"},
                          Case{1, 7, 7, 8, "SnowMode7 8"}, Case{1, 2, 7, 7, "SnowMode2 7"},
                          Case{2, 9, 9, 10, "ThirdMode9 9"}, Case{2, 1, 9, 9, "ThirdMode1 9"}}) {
        SCOPED_TRACE(c.logged);
        Level(c.mode, c.level);
        // The two series not being played are set to 1, so an unlock read from or written to the
        // wrong series would show up as a wrong number in the right one.
        PrefsManager::SetLevelLocking(c.mode == 0 ? c.unlocked : 1);
        PrefsManager::SetSnowLevelLocking(c.mode == 1 ? c.unlocked : 1);
        PrefsManager::SetDesertLevelLocking(c.mode == 2 ? c.unlocked : 1);
        Load();
        Object("LevelPanel").SetActive(true);
        const int now = c.mode == 0   ? PrefsManager::GetLevelLocking()
                        : c.mode == 1 ? PrefsManager::GetSnowLevelLocking()
                                      : PrefsManager::GetDesertLevelLocking();
        EXPECT_EQ(now, c.after);
        EXPECT_TRUE(session.log().Contains(c.logged));
    }
}

TEST_F(CoinRewardsTest, TheLevelPanelShowsTheBalanceAndPlaysTheJingle) {
    Level(0, 46);
    PrefsManager::SetCoinsValue(3456);
    Load();
    // Starts the effects source, so that the check below shows the panel silencing it as it opens.
    ZVK_SoundManager::Instance->PlayTimmerSound();
    Object("LevelPanel").SetActive(true);
    // This balance has no thousands comma, unlike the texts of the money counter.
    EXPECT_EQ(TextOf("LevelPanel/AllCoin"), "3456");
    EXPECT_FALSE(Active("LevelPanel/Next"));  // nothing after level 45
    EXPECT_EQ(Plays("level_complete"), 1);
    EXPECT_FALSE(ZVK_SoundManager::Instance->effectsSource()->isPlaying());
    // A frame after the opening the panel's audio source is gone and the field that pointed to it
    // is null, so later code on the panel can't rely on either.
    session.RunFrames(1);
    EXPECT_EQ(Object("LevelPanel").GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(Component<ZVK_LevelComlete>("LevelPanel").audio, nullptr);

    Level(0, 45);
    Load();
    Object("LevelPanel").SetActive(true);
    EXPECT_TRUE(Active("LevelPanel/Next"));
}

// Next moves the current level on by one; Replay and Home leave it alone. In level mode 1, going
// on from 36 leads to the main menu with the mode selection flag set, while 35 still leads on to
// level 36 in the gameplay scene.
TEST_F(CoinRewardsTest, TheLevelPanelsButtonsLeaveForTheRightScene) {
    struct Case {
        const char* button;
        int mode;
        int level;
        int levelAfter;
        const char* scene;
        int modeSelectionFlag;
    };
    for (const Case& c : {Case{"NextButtonEvent", 0, 4, 5, "ZVK_GamePlay", 0},
                          Case{"NextButtonEvent", 1, 36, 37, "ZVK_MainMenu", 1},
                          Case{"NextButtonEvent", 1, 35, 36, "ZVK_GamePlay", 0},
                          Case{"ReplayButtonEvent", 1, 36, 36, "ZVK_GamePlay", 0},
                          Case{"RedirectHome", 0, 4, 4, "ZVK_MainMenu", 0}}) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.level));
        Level(c.mode, c.level);
        PrefsManager::SetComeForModeSelection(0);
        Load();
        Object("LevelPanel").SetActive(true);
        engine::Time::SetTimeScale(0.0f);
        // Replaying or going on reloads the gameplay scene under the same name, so the name alone
        // can't show that anything happened. The count of finished loads can.
        const int loads = session.world().scenes().loadsCompleted();
        ASSERT_EQ(session.Call("LevelPanel", std::string("ZVK_LevelComlete.") + c.button), "");
        EXPECT_TRUE(Active("Loading"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), c.levelAfter);
        EXPECT_EQ(PrefsManager::GetComeForModeSelection(), c.modeSelectionFlag);
        EXPECT_EQ(Component<ZVK_LevelComlete>("LevelPanel").starobj, nullptr);
        // Home leaves the panel up: a second press before the load does no harm.
        if (std::string(c.button) == "RedirectHome") {
            ASSERT_EQ(session.Call("LevelPanel", "ZVK_LevelComlete.RedirectHome"), "");
        }
        // The load completes within this frame. The checks on the panel and the loading screen
        // stand before it because it replaces the scene they belong to.
        session.RunFrames(1);
        EXPECT_GT(session.world().scenes().loadsCompleted(), loads);
        EXPECT_EQ(session.world().scenes().activeSceneName(), c.scene);
    }
}

// --- balance labels ---

TEST_F(CoinRewardsTest, CoinManagerCountsOneCoinAStepAndSpeedsUpToASteadyPace) {
    PrefsManager::SetCoinsValue(14);
    Load();
    Component<CoinManager>("CoinLabel").currentCoins = 2;  // left over from an earlier count
    // Frames of 1 ms are needed to tell apart waits that shrink to 0.01 s; the tolerance below is
    // 2.5 ms.
    session.SetFps(1000);
    ASSERT_EQ(session.Call("CoinLabel", "CoinManager.AddingCoins"), "");
    EXPECT_EQ(TextOf("CoinLabel"), "3");
    const Shown shown = Watch("CoinLabel");
    // The call itself shows 3, one above the 2 left over, and that is the watch's baseline. What
    // remains is 4 to 14, eleven texts, so entry i is coin i + 4.
    ASSERT_EQ(shown.texts.size(), 11u);
    EXPECT_EQ(shown.texts.back(), "14");
    // Each wait is 0.01 s shorter than the one before, from 0.09 s down to 0.01 s, where it stays.
    // The first is measured from the start of the watch, as no frame runs between the call and it.
    const std::vector<float> waits = {0.09f, 0.08f, 0.07f, 0.06f, 0.05f, 0.04f,
                                      0.03f, 0.02f, 0.01f, 0.01f, 0.01f};
    float before = 0.0f;
    for (size_t i = 0; i < shown.times.size(); ++i) {
        EXPECT_NEAR(shown.times[i] - before, waits[i], 0.0025f) << "coin " << i + 4;
        before = shown.times[i];
    }
    EXPECT_EQ(Component<CoinManager>("CoinLabel").currentCoins, 14);
}

TEST_F(CoinRewardsTest, CoinBarShowsTheBalanceFromItsFirstFrameAndAfterEveryChange) {
    PrefsManager::SetCoinsValue(1000);
    Load();
    // The scene gives this label the text "?", so the number must have been written during the one
    // frame that Load runs. The bar without a Text only logs a warning and doesn't keep the scene
    // from loading.
    EXPECT_EQ(TextOf("CoinBar"), "1000");
    PrefsManager::SetCoinsValue(1010);
    session.RunFrames(1);
    EXPECT_EQ(TextOf("CoinBar"), "1010");
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning, "BareBar: CoinBar has no Text"));
}
