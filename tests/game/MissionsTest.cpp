/*
 * Plays missions in the free-play scene and checks what the player would see: HUD parts,
 * objectives, rewards, start zones and banners. The fixture loads a fresh scene for each test; its
 * StartMission stores a number in PrefsManager and has the open-world manager start the mission
 * from it, after which CurrentMissionProperties describes the running one. Further tests build
 * tiny scenes of their own, compare the checked-in mission data with its generator, or call a
 * static function without any session. Real and game seconds are kept apart because start zones
 * change the global time scale.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/Checkpoint.h"
#include "game/gameplay/CheckpointController.h"
#include "game/gameplay/CounDownFormission.h"
#include "game/gameplay/MissionTrigger.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_OpenWorldManager_Simple.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "support/FreePlayScene.h"
#include "tests/support/ProcessRunner.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The shipped gameplay scene in free play, with its missions and start zones.
class MissionsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testing_support::LoadFreePlay(session)); }
    // The time scale is global, so a test that ends inside a slowed start zone would otherwise
    // slow the tests after it.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    bool Active(const std::string& path) { return Object(path).activeInHierarchy(); }
    ZVK_OpenWorldManager& missions() { return *ZVK_OpenWorldManager::Instance; }
    std::string Text(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    // Starts the stored mission as the loading panel does when its bar is full.
    void StartMission(int number) {
        // The manager takes the mission number from the preferences, so it must be stored before
        // the call. This path does not wrap the number as AcceptCall does.
        PrefsManager::SetCurrentMission(number);
        missions().AcceptMissionformission();
        session.RunFrames(2);  // the start waits 5 ms of real time for the placement
    }
    // What the HUD shows of a running mission, in a fixed order.
    std::vector<bool> MissionHud() {
        // The expected vectors rely on this order: checkpoint bar, timer, navigation, coins, cut
        // scene.
        return {Active("HUD/Checkpointbar"), Active("HUD/MissionTimer"),
                Active("HUD/NavigationCanvas"), Active("HUD/CoinBar"), Active("HUD/CutScene")};
    }

    app::HeadlessSession session;
};

TEST_F(MissionsTest, ACutSceneHoldsTheHudAndTheChainUntilPointNineSecondsBeforeItsEnd) {
    StartMission(1);
    _LevelProperties_Old& mission = *missions().CurrentMissionProperties;
    ASSERT_TRUE(mission.isCutScene);
    ASSERT_NE(mission.Director, nullptr);
    // The cut scene gives way 0.9 s before the director's end; the runs below are measured against
    // this moment.
    const float hideAt = mission.Director->duration - 0.9f;

    EXPECT_EQ(MissionHud(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(Active("Missions/Mission1/CutScene"));
    EXPECT_FALSE(Active("Player/TpsCamera"));
    // The checkpoint chain is held back too, so the player cannot make progress during the cut
    // scene.
    EXPECT_FALSE(mission.checkpointController->enabled());
    // The countdown already runs at the mission's limit, out of sight.
    session.RunRealSeconds(1.1);
    // A countdown that had run from the limit since the start would be 1.1 s lower by now, outside
    // the tolerance. So the full limit must still be there, or have been set again, about a second
    // in.
    EXPECT_NEAR(ZVK_TimeController::Instance->timeToCompleteLevel, mission.Times, 0.2f);
    EXPECT_FALSE(Active("HUD/MissionTimer"));

    // Together with the 1.1 s above this reaches about 0.1 s before hideAt, where the cut scene
    // must still show. The next 0.2 s cross that moment.
    session.RunGameSeconds(hideAt - 1.2);
    EXPECT_TRUE(Active("HUD/CutScene"));
    session.RunGameSeconds(0.2);
    EXPECT_EQ(MissionHud(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(Active("Missions/Mission1/CutScene"));
    EXPECT_TRUE(Active("Player/TpsCamera"));
    EXPECT_TRUE(Active("Missions/Mission1/Checkpoints/C0"));
    // The counter starts at zero of the chain's five checkpoints.
    EXPECT_EQ(Text("HUD/displayText"), "0/5");
}

TEST_F(MissionsTest, WithoutACutSceneTheStatementClockAndCounterShowAtOnceAndTrafficGoes) {
    StartMission(0);
    const _LevelProperties_Old& mission = *missions().CurrentMissionProperties;
    EXPECT_TRUE(missions().missionon);
    // The cut-scene panel that accepting shows would cover the HUD: it goes with the start.
    EXPECT_EQ(MissionHud(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(Text("HUD/ObjectivePannel/Window/ObjectiveText"), mission.LevelStatment);
    EXPECT_NEAR(ZVK_TimeController::Instance->timeToCompleteLevel, mission.Times, 0.1f);
    EXPECT_EQ(Text("HUD/displayText"), "0/4");
    EXPECT_TRUE(Active("Traffic/TrafficCars"));
    // The traffic is still there right after the start and is switched off about one real second
    // later.
    session.RunRealSeconds(1.05);
    EXPECT_FALSE(Active("Traffic/TrafficCars"));
}

TEST_F(MissionsTest, AcceptingWrapsTheStoredNumberAndTheLoadingBarStartsThatMission) {
    // TotalMisson is one past the last valid index, so accepting has to wrap it to 0.
    PrefsManager::SetCurrentMission(missions().TotalMisson);
    ZVK_UiManager::instance->AcceptCall();
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 0);
    EXPECT_FALSE(Active("MissionStarts"));
    // Long enough for the loading bar to fill and start the mission without any further call.
    session.RunGameSeconds(4.5);
    EXPECT_FALSE(Active("HUD/LoadingMission"));
    EXPECT_TRUE(Active("Missions/Mission0"));
    EXPECT_EQ(missions().CurrentMissionProperties, missions().AllMission[0]);
}

TEST_F(MissionsTest, AStoredNumberOutsideTheMissionsIsNamedAndNothingStarts) {
    // Valid numbers are 0 to 7 here. The start has to be refused before any mission object is
    // switched on, which the loop below confirms.
    StartMission(11);
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning,
                                       "Mission 11 is not in Missions's AllMission (8 missions)"));
    EXPECT_FALSE(missions().missionon);
    for (_LevelProperties_Old* mission : missions().AllMission)
        EXPECT_FALSE(mission->gameObject().activeSelf()) << mission->gameObject().name();
}

TEST_F(MissionsTest, AChosenMissionStartsAfterAOneSecondAdvertBreak) {
    // This is the manager's own StartMission, not the fixture's helper: it shows the advert panel
    // first and leads to the loading panel, not straight into the mission.
    missions().StartMission(4);
    session.RunRealSeconds(0.9);
    EXPECT_TRUE(Active("AdBreakCanvas/AdBrakepanel"));
    EXPECT_FALSE(Active("HUD/LoadingMission"));
    // 0.9 + 0.15 = 1.05 s, just past the one-second break, which is measured in real time.
    session.RunRealSeconds(0.15);
    EXPECT_FALSE(Active("AdBreakCanvas/AdBrakepanel"));
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 4);
    EXPECT_TRUE(Active("HUD/LoadingMission"));
}

TEST_F(MissionsTest, ObjectivesComeOneAfterAnotherAndTheLastPaysTheRewardOnce) {
    // A known balance makes both an early payment and a double payment visible.
    PrefsManager::SetCoinsValue(100);
    StartMission(4);
    _LevelProperties_Old& mission = *missions().CurrentMissionProperties;
    // The expected vectors below have three entries, one for each objective.
    ASSERT_EQ(mission.LevelObjective.size(), 3u);
    // Reads the flags anew on each call, so it can be used after every step.
    auto shown = [&mission] {
        std::vector<bool> active;
        for (GameObject* objective : mission.LevelObjective)
            active.push_back(objective->activeSelf());
        return active;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    ZVK_LevelManager::instace->TaskCompleted();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    ZVK_LevelManager::instace->TaskCompleted();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);
    // The third completion ends the mission. The payment comes with the complete screen, so the
    // balance is read after a short run.
    ZVK_LevelManager::instace->TaskCompleted();
    // The complete screen pays the mission's reward from the level manager's table, once.
    const int reward = ZVK_LevelManager::instace->Reward.at(4);
    session.RunGameSeconds(1.0);
    EXPECT_TRUE(Object("HUD/Complete").activeInHierarchy());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + reward);
    // The complete screen stays up during this run and must not pay again.
    session.RunGameSeconds(2.0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + reward);
}

TEST_F(MissionsTest, AFreemodeListOnlyHidesItsObjectivesUntilItsLastNumber) {
    PrefsManager::SetCoinsValue(0);
    StartMission(4);
    _LevelProperties_Old& mission = *missions().CurrentMissionProperties;
    // Changes the loaded mission in place. The next test loads its own scene, so nothing has to be
    // put back.
    mission.freemode = true;
    mission.LevelObjective.pop_back();  // two objectives
    // Three calls for two objectives: a list that advanced would pass its end by the last call and
    // could pay out. Here the index stays at 0 and both objectives stay hidden.
    for (int call = 0; call < 3; ++call) {
        mission.Nextobjective();
        EXPECT_EQ(mission.currentobjective, 0);
        EXPECT_FALSE(mission.LevelObjective[0]->activeSelf());
        EXPECT_FALSE(mission.LevelObjective[1]->activeSelf());
    }
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
}

TEST_F(MissionsTest, EnteringAStartZoneSlowsTheGameAndHidesItsPortalUntilThePlayerLeaves) {
    GameObject& walker = *ZVK_GameManager::Instance->TPSPlayer;
    // Kept so that the walker can be put back at a spot known to lie outside the zone.
    const Vector3 outside = walker.transform().position();
    // The zone's centre is 2 m above the ground, so the walker is set that much lower.
    walker.transform().SetPosition(Object("MissionStarts/Zone4/Start").transform().position() -
                                   Vector3(0, 2.0f, 0));
    session.RunFrames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_FALSE(Active("MissionStarts/Zone4/Start/Portal"));
    EXPECT_TRUE(Active("HUD/MissIonPanel"));
    walker.transform().SetPosition(outside);
    // A frame at this speed is 1/600 s of game time and a physics step 0.02 s, so 30 frames hold
    // at least two steps in which the exit can be noticed.
    session.RunFrames(30);  // a physics step takes 12 frames at a tenth of the speed
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Active("MissionStarts/Zone4/Start/Portal"));
}

TEST_F(MissionsTest, StartZonesFarFromThePlayerSwitchOffAtTheNextThreeSecondCheck) {
    // The walker starts by the park: the park's zone is near, the others far.
    session.RunGameSeconds(3.1);
    EXPECT_TRUE(Active("MissionStarts/Zone4/Start"));
    EXPECT_FALSE(Active("MissionStarts/Zone1/Start"));
    GameObject& walker = *ZVK_GameManager::Instance->TPSPlayer;
    walker.transform().SetPosition({-150, 0.2f, -150});
    session.RunGameSeconds(2.8);
    EXPECT_TRUE(Active("MissionStarts/Zone4/Start")) << "not before the next check";
    EXPECT_FALSE(Active("MissionStarts/Zone1/Start"));
    session.RunGameSeconds(0.3);
    EXPECT_FALSE(Active("MissionStarts/Zone4/Start"));
    EXPECT_TRUE(Active("MissionStarts/Zone1/Start"));
}

TEST_F(MissionsTest, TheBannerSinksAndShrinksAsThePlayerComesNear) {
    GameObject& walker = *ZVK_GameManager::Instance->TPSPlayer;
    auto& zone = *Object("MissionStarts/Zone4/Start").GetComponent<MissionTrigger>();
    const Vector3 centre = zone.transform().position();
    struct Case {
        float distance;  // from the zone's centre, 2 m above the walker's ground
        float height, scale;
    };
    // At the edge of the range; a quarter of the way in; in the zone, where it stops at 1.
    for (const Case& c :
         {Case{39.99f, 3.937f, 0.6f}, Case{30.0f, 2.9906f, 0.5f}, Case{2.0f, 0.339f, 0.22f}}) {
        SCOPED_TRACE(c.distance);
        // The walker is 2 m below the centre, so the horizontal part is the square root of
        // distance² - 2². For 30 m that is 29.93 m; for 2 m it is 0, straight below the centre.
        const float along = std::sqrt(c.distance * c.distance - 4.0f);
        walker.transform().SetPosition(centre + Vector3(0, -2.0f, -along));
        // At a tenth of the speed these are still 1.2 game seconds, twelve times the easing time.
        session.RunRealSeconds(12.0);  // eased over a tenth of a game second; slowed inside
        EXPECT_NEAR(zone.CurrentScale, c.scale, 0.01f);
        const float y = zone.CanvasTransform->anchoredPosition.y;
        if (c.height > 1.0f)
            EXPECT_NEAR(y, c.height, 0.02f);
        else
            EXPECT_GT(y, 1.0f) << "below a height of 1 the banner stays where it was";
    }
}

TEST_F(MissionsTest, EveryMissionCanEndAndTwoOpenWithACutScene) {
    int cutScenes = 0, objectiveMissions = 0;
    const std::vector<int>& rewards = ZVK_LevelManager::instace->Reward;
    // Guards the lookup by mission number in the loop; with a shorter table it would read out of
    // bounds.
    ASSERT_GE(rewards.size(), missions().AllMission.size());
    for (size_t number = 0; number < missions().AllMission.size(); ++number) {
        const _LevelProperties_Old* mission = missions().AllMission[number];
        SCOPED_TRACE(mission->gameObject().name());
        EXPECT_GT(mission->Times, 0.0f);
        // The end screen pays the reward table's entry; the mission itself pays nothing.
        EXPECT_EQ(mission->LevelReward, 0);
        EXPECT_GT(rewards[number], 0);
        EXPECT_FALSE(mission->LevelStatment.empty());
        if (mission->isCutScene) {
            ++cutScenes;
            ASSERT_NE(mission->Director, nullptr);
            // The HUD returns 0.9 s before the end, so a shorter cut scene would have no moment
            // left to do so.
            EXPECT_GT(mission->Director->duration, 0.9f);
        }
        // A mission without a checkpoint chain can be finished only through objectives, so it must
        // have some. The chain checks are then skipped, as there is no controller to read.
        if (!mission->checkpointController) {
            ++objectiveMissions;
            EXPECT_FALSE(mission->LevelObjective.empty());
            continue;
        }
        const auto& chain = mission->checkpointController->CheckpointsList;
        EXPECT_GE(chain.size(), 3u);
        EXPECT_LE(chain.size(), 8u);
        for (const Checkpoint* checkpoint : chain) {
            ASSERT_NE(checkpoint, nullptr);
            // Fatal because front() on an empty list is undefined. The first child must be the
            // route point, so the order of the children matters in the scene data.
            ASSERT_FALSE(checkpoint->gameObject().children().empty());
            EXPECT_EQ(checkpoint->gameObject().children().front()->name(), "RoutePoint");
        }
    }
    // The stored number wraps at TotalMisson: too small a value would cut off the last missions,
    // too large a one would let numbers without a mission through.
    EXPECT_EQ(missions().TotalMisson, static_cast<int>(missions().AllMission.size()));
    EXPECT_GE(missions().AllMission.size(), 8u);
    EXPECT_EQ(cutScenes, 2);
    EXPECT_EQ(objectiveMissions, 1);
}

TEST(MissionGeneratorTest, TheCheckedInMissionsAreTheGeneratorsOutput) {
    const std::string generator =
        std::string(HT_CONTENT_DIR) + "/../tools/missiongen/missiongen.py";
    // The child's output goes to a scratch folder of its own, never into the content tree.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("missiongen-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    // env looks up python3 in the PATH given here and not in the caller's. If it is not found, the
    // exit code is non-zero and the test fails.
    auto result = testing_support::ProcessRunner::Run(
        "/usr/bin/env", {"python3", generator, "--check"}, {"PATH=/usr/bin:/bin"}, scratch);
    // The error_code overload does not throw, so a failed cleanup cannot hide the result. Cleaning
    // up before the check removes the folder on failure as well.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST(CountdownTextTest, CountsFromSevenToZeroInSevenTenthsOfASecond) {
    app::HeadlessSession session;
    ASSERT_TRUE(session.LoadSceneText(R"({"objects": [
      {"name": "Call", "active": false, "components": [{"type": "CounDownFormission",
        "fields": {"countdountext": {"ref": "Call/Count"}, "MissionStament": {"ref": "Call/Statement"}}}],
       "children": [{"name": "Count", "components": [{"type": "Text"}]},
                    {"name": "Statement", "components": [{"type": "Text"}]}]}]})",
                                      "countdown.json"));
    // The object is inactive in the scene, so the count begins here and not at load time.
    session.FindObject("Call")->SetActive(true);
    session.RunFrames(1);
    auto text = [&session] {
        return session.FindObject("Call/Count")->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text(), "Auto Accept in (7) Sec");
    // Seven steps in 0.7 s make 0.1 s for each number, despite the "Sec" in the text.
    session.RunGameSeconds(0.7);
    EXPECT_EQ(text(), "Auto Accept in (0) Sec");
    // Ten more steps' worth of time shows that the count stops at 0 and does not go negative.
    session.RunGameSeconds(1.0);
    EXPECT_EQ(text(), "Auto Accept in (0) Sec");
    // No mission manager: no statement, and no crash.
    EXPECT_EQ(session.FindObject("Call/Statement")->GetComponent<engine::Text>()->text, "");
}

TEST(MissionDataTest, AMissionThatCannotEndButByTimeAndAMissingEntryAreNamed) {
    app::HeadlessSession session;
    ASSERT_TRUE(session.LoadSceneText(R"({"objects": [
      {"name": "Empty", "active": false, "components": [{"type": "_LevelProperties_Old"}]},
      {"name": "Missions", "components": [{"type": "ZVK_OpenWorldManager", "fields": {
        "AllMission": [{"ref": "Empty"}, null], "TotalMisson": 3}}]}]})",
                                      "missions.json"));
    session.RunFrames(1);
    const auto& log = session.log();
    // Reported although the mission's object is inactive, so the mistake shows before anyone
    // starts the mission.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Empty: the mission has neither checkpoints nor objectives"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Missions: ZVK_OpenWorldManager.AllMission[1] is missing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "ZVK_OpenWorldManager.TotalMisson is 3 but 2 missions are listed"));
    // Index 1 is within the list but its entry is null, so a range check alone would not be enough
    // to refuse the start.
    PrefsManager::SetCurrentMission(1);
    ZVK_OpenWorldManager::Instance->AcceptMissionformission();
    EXPECT_FALSE(ZVK_OpenWorldManager::Instance->missionon);
}

TEST(OpenWorldSimpleTest, TheOnFootCameraReachFollowsTheDevicesMemory) {
    struct Case {
        int memoryMb;
        float farClip;
    };
    // Each pair straddles a limit, and the limit itself belongs to the lower step: 3501 MB gives
    // 250, 3500 MB gives 200. From 1200 MB down the reach stays at 100.
    for (const Case& c : {Case{4000, 250}, Case{3501, 250}, Case{3500, 200}, Case{2501, 200},
                          Case{2500, 150}, Case{1201, 150}, Case{1200, 100}, Case{512, 100}})
        EXPECT_FLOAT_EQ(ZVK_OpenWorldManager_Simple::FarClipFor(c.memoryMb), c.farClip)
            << c.memoryMb;
}

}  // namespace
