// The numbered levels as shipped: the twenty of level mode 0 and the snow and desert series.
// Each starts from the stored level and is played to its last objective by the QA bots inside
// its time limit; the level selection offers exactly the levels the gameplay scene has; bad
// stored numbers and empty levels are reported while the game goes on; the series' looks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderSettings.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/ZVK_LvlLocking.h"
#include "game/gameplay/SeriesLevel.h"
#include "game/gameplay/SeriesLevelManager.h"
#include "game/gameplay/SnowFall.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelComlete.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/services/ZVK_Admob.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kLevelCounts[] = {20, 10, 10};  // mode 0, snow, desert: the selection's tiles
constexpr const char* kModeNames[] = {"Mode0", "Snow", "Desert"};
// A level is winnable with margin when the bots finish it in this share of its time.
constexpr float kBotShareOfTime = 0.8f;

// The level being played, whichever series it belongs to.
struct PlayedLevel {
    GameObject* root = nullptr;
    engine::Transform* tpsPosition = nullptr;
    engine::Transform* playerPosition = nullptr;
    std::vector<GameObject*> objectives;
    float times = 0.0f;
};

std::array<float, 3> Key(Vector3 p) {
    return {p.x, p.y, p.z};
}

PlayedLevel CurrentLevel(int mode) {
    PlayedLevel level;
    if (mode == 0) {
        _LevelProperties_Old* properties =
            ZVK_LevelManager::instace ? ZVK_LevelManager::instace->currentZvkLevelProperties
                                      : nullptr;
        if (!properties) return level;
        level = {&properties->gameObject(), properties->TpsPosition, properties->PlayerPosition,
                 properties->LevelObjective, properties->Times};
    } else {
        SeriesLevel* series =
            SeriesLevelManager::Instance ? SeriesLevelManager::Instance->currentLevel : nullptr;
        if (!series) return level;
        level = {&series->gameObject(), series->TpsPosition, series->PlayerPosition,
                 series->LevelObjective, series->Times};
    }
    return level;
}

bool LevelDone(int mode) {
    if (mode != 0) return SeriesLevelManager::Instance && SeriesLevelManager::Instance->completed;
    const _LevelProperties_Old* properties = ZVK_LevelManager::instace->currentZvkLevelProperties;
    return properties->currentobjective >= static_cast<int>(properties->LevelObjective.size());
}

// Walk-to and drive-to, as a player would play it: on foot to each marker, or to the car, in,
// and on to each marker.
std::string BotScript(const PlayedLevel& level, bool onFoot) {
    std::string script;
    if (!onFoot)
        script +=
            "walk-to PlayerCars/PupRunner/Handle 20\nclick HUD/TpsControle/GetIn\n"
            "realtime 0.5\n";
    for (GameObject* objective : level.objectives)
        script += std::string(onFoot ? "walk-to " : "drive-to ") + objective->Path() + " 200\n";
    return script;
}

class LevelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The prompts that open by themselves (rate-us, the special offer) wait for the player;
        // the bots do not answer them, so they are kept away here.
        ZVK_Mediation::ZVK_Admob::SpecialOfferTime = 100000.0f;
    }
    void TearDown() override { ZVK_Mediation::ZVK_Admob::SpecialOfferTime = 90.0f; }

    void Load(int mode, int level) {
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(mode);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetRateUs(1.0f);
        ASSERT_TRUE(session.LoadScene("ZVK_GamePlay"))
            << ::testing::PrintToString(session.loadErrors());
    }

    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    app::HeadlessSession session;
    engine::LogCapture log;
};

// --- every level, played by the bots ---

struct LevelCase {
    int mode;
    int level;
};

std::vector<LevelCase> AllLevels() {
    std::vector<LevelCase> cases;
    for (int mode = 0; mode < 3; ++mode)
        for (int level = 1; level <= kLevelCounts[mode]; ++level) cases.push_back({mode, level});
    return cases;
}

class EveryLevelTest : public LevelsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EveryLevelTest, StartsOnItsSpotsAndTheBotsReachEveryObjectiveInTime) {
    const int mode = GetParam().mode, number = GetParam().level;
    Load(mode, number);
    session.RunFrames(2);
    PlayedLevel level = CurrentLevel(mode);
    ASSERT_NE(level.root, nullptr);
    EXPECT_TRUE(level.root->activeInHierarchy());
    ASSERT_GE(level.objectives.size(), 1u);
    ASSERT_LE(level.objectives.size(), 4u);
    EXPECT_TRUE(level.objectives[0]->activeSelf());
    ZVK_LevelManager& manager = *ZVK_LevelManager::instace;
    EXPECT_LT(
        (manager.TpsPlayer->transform().position() - level.tpsPosition->position()).magnitude(),
        0.5f);
    EXPECT_LT((manager.SelectedPlayer->transform().position() - level.playerPosition->position())
                  .magnitude(),
              0.5f);

    const float start = engine::Time::time();
    float finished = -1.0f;
    session.AddFrameListener([&] {
        if (finished < 0.0f && LevelDone(mode)) finished = engine::Time::time();
    });
    const bool onFoot = level.objectives[0]->GetComponent<engine::BoxCollider>()->size.x < 5.0f;
    // Only reaching the last objective counts: what the end of a level does to the controls
    // (an end screen over the HUD) may leave the last bot short of its stop.
    std::ostringstream out, err;
    app::ScriptRunner(session, out, err).Run(BotScript(level, onFoot), "level.hts");
    ASSERT_GE(finished, 0.0f) << "the last objective was never reached: " << err.str();
    EXPECT_LT(finished - start, level.times * kBotShareOfTime)
        << "the bots took " << finished - start << " s of " << level.times;
    if (mode == 0) {
        EXPECT_TRUE(Object("HUD/Complete").activeInHierarchy()) << "no complete screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevelTest, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return std::string(kModeNames[info.param.mode]) + "Level" +
                                    std::to_string(info.param.level);
                         });

// --- the level selection and the gameplay scene agree ---

TEST_F(LevelsTest, TheSelectionOffersEveryLevelTheSceneHasAndNoOther) {
    ASSERT_TRUE(session.LoadScene("ZVK_MainMenu"));
    std::vector<std::set<int>> tiles(3);
    for (int mode = 0; mode < 3; ++mode)
        for (auto* tile : Object("LevelCanvas/LevelPanel" + std::to_string(mode))
                              .GetComponentsInChildren<ZVK_LvlLocking>(true))
            tiles[mode].insert(tile->ID);

    Load(0, 1);
    const ZVK_LevelManager& manager = *ZVK_LevelManager::instace;
    const SeriesLevelManager& series = *SeriesLevelManager::Instance;
    const std::vector<GameObject*>* lists[] = {&manager.Levels, &series.SnowLevels,
                                               &series.DesertLevels};
    std::set<std::vector<std::array<float, 3>>> routes;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(kModeNames[mode]);
        const std::vector<GameObject*>& levels = *lists[mode];
        EXPECT_EQ(static_cast<int>(tiles[mode].size()), kLevelCounts[mode]);
        ASSERT_EQ(levels.size(), tiles[mode].size() + 1);  // index 0 is no level
        EXPECT_EQ(levels[0], nullptr);
        for (int number : tiles[mode]) {
            ASSERT_LT(number, static_cast<int>(levels.size()));
            ASSERT_NE(levels[number], nullptr) << "tile " << number;
            std::vector<std::array<float, 3>> route;
            std::string statement;
            if (mode == 0) {
                auto* level = levels[number]->GetComponent<_LevelProperties_Old>();
                ASSERT_NE(level, nullptr);
                statement = level->LevelStatment;
                for (GameObject* objective : level->LevelObjective)
                    route.push_back(Key(objective->transform().position()));
            } else {
                auto* level = levels[number]->GetComponent<SeriesLevel>();
                ASSERT_NE(level, nullptr);
                statement = level->LevelStatment;
                EXPECT_GT(level->LevelReward, 0);
                for (GameObject* objective : level->LevelObjective)
                    route.push_back(Key(objective->transform().position()));
            }
            EXPECT_FALSE(statement.empty());
            EXPECT_TRUE(routes.insert(route).second) << "level " << number << " repeats a route";
        }
    }
    // The next level after the last of mode 0 is the main menu, and every level has a reward.
    EXPECT_EQ(ZVK_UiManager::instance->TotalLevels, static_cast<int>(manager.Levels.size()));
    EXPECT_GE(manager.Reward.size(), manager.Levels.size());
}

// --- bad data: the game goes on ---

TEST_F(LevelsTest, AStoredLevelOutsideItsSeriesIsReportedAndTheTownStaysPlayable) {
    struct Case {
        int mode;
        int level;
        const char* warning;
    } cases[] = {
        {0, 0, "Level 0 is not in Levels"},
        {0, 25, "Level 25 is not in Levels"},
        {1, 11, "The snow series has no level 11 (its levels are 1 to 10)"},
        {2, 0, "The desert series has no level 0 (its levels are 1 to 10)"},
        {2, -3, "The desert series has no level -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        log.Clear();
        Load(c.mode, c.level);
        session.RunGameSeconds(2.0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(CurrentLevel(c.mode).root, nullptr);
        EXPECT_TRUE(Object("HUD/TpsControle").activeInHierarchy());
    }
}

TEST_F(LevelsTest, ALevelWithoutObjectivesIsReportedAndStillStarts) {
    struct Case {
        int mode;
        int level;
        const char* path;
    } cases[] = {{0, 3, "Levels/Level3"}, {1, 2, "Series/Snow/Level2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.Clear();
        Load(c.mode, c.level);
        // Emptied before the first frame, when the level's start reads it.
        GameObject& root = Object(c.path);
        if (auto* level = root.GetComponent<_LevelProperties_Old>()) level->LevelObjective.clear();
        if (auto* level = root.GetComponent<SeriesLevel>()) level->LevelObjective.clear();
        session.RunGameSeconds(2.0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 std::string("Level ") + c.path + " has no objectives"));
        EXPECT_TRUE(root.activeInHierarchy());
        EXPECT_FALSE(Object(std::string(c.path) + "/Objective0").activeSelf());
    }
}

// --- the end of a series level ---

TEST_F(LevelsTest, TheLastObjectivePaysTheRewardAndOpensTheLevelCompletePanel) {
    struct Case {
        int mode;
        int level;
        bool nextShown;  // the series' last level offers no next one
    } cases[] = {{1, 10, false}, {2, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        PrefsManager::SetCoinsValue(100);
        Load(c.mode, c.level);
        // The end screen's level window.
        auto* complete = session.world().FindObjectOfType<ZVK_LevelComlete>(true);
        ASSERT_NE(complete, nullptr);
        ASSERT_NE(complete->nextbutton, nullptr);
        GameObject& panel = complete->gameObject();
        GameObject& next = *complete->nextbutton;
        auto& timer = session.world().CreateObject("Timer").AddComponent<ZVK_TimeController>();
        session.RunFrames(2);
        SeriesLevelManager& series = *SeriesLevelManager::Instance;
        ASSERT_NE(series.currentLevel, nullptr);
        // The countdown runs from the level's own limit.
        EXPECT_TRUE(timer.StartTimer);
        EXPECT_NEAR(timer.timeToCompleteLevel, series.currentLevel->Times, 0.1f);
        const int objectives = static_cast<int>(series.currentLevel->LevelObjective.size());
        for (int i = 0; i < objectives; ++i) {
            EXPECT_FALSE(panel.activeInHierarchy()) << "after objective " << i;
            series.TaskCompleted();
        }
        EXPECT_TRUE(series.completed);
        EXPECT_FALSE(timer.StartTimer) << "a won level cannot run out of time";
        EXPECT_TRUE(panel.activeInHierarchy());
        EXPECT_EQ(next.activeSelf(), c.nextShown);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + series.currentLevel->LevelReward);
        // The panel raises the series' own unlock counter.
        const int unlocked = c.mode == 1 ? PrefsManager::GetSnowLevelLocking()
                                         : PrefsManager::GetDesertLevelLocking();
        EXPECT_EQ(unlocked, 2);
        series.TaskCompleted();  // a late zone pays nothing more
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + series.currentLevel->LevelReward);
    }
}

// --- the looks ---

TEST_F(LevelsTest, EachSeriesDressesTheTownAndTheLookGoesWhenItEnds) {
    const engine::Color grass = engine::Color::White();  // the grass texture's own colours
    struct Case {
        int mode;
        bool recoloured;
        bool snowCaps;
        int flakes;
        const char* grassTexture;
    } cases[] = {{0, false, false, 0, "tex:grass"},
                 {1, true, true, 300, "tex:snow"},
                 {2, true, false, 0, "tex:sand"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kModeNames[c.mode]);
        Load(c.mode, 1);
        session.RunGameSeconds(2.0);
        auto& library = session.world().Service<engine::MaterialLibrary>();
        engine::Material& lawn = *library.Find("Town/Grass");
        const engine::Color now = lawn.color();
        EXPECT_EQ(now.r != grass.r || now.g != grass.g || now.b != grass.b, c.recoloured);
        EXPECT_EQ(lawn.GetTextureName(engine::Material::kMainTexture), c.grassTexture);
        GameObject& building = Object("Town/Blocks/Block1_1/Building0");
        EXPECT_EQ(building.FindChild("SnowCap") != nullptr, c.snowCaps);
        GameObject& look = Object(c.mode == 2 ? "Series/DesertLook" : "Series/SnowLook");
        auto* snow = Object("Series/SnowLook").GetComponent<SnowFall>();
        EXPECT_EQ(c.mode == 1 ? snow->flakeCount() : 0, c.flakes);
        if (c.mode == 1) {
            // The flakes fall round the camera, wherever it went.
            const Vector3 camera = Object("Player/TpsCamera").transform().position();
            for (GameObject* flake : Object("Series/SnowLook").children()) {
                const Vector3 d = flake->transform().position() - camera;
                EXPECT_LE(std::abs(d.x), snow->area.x / 2 + 0.5f);
                EXPECT_LE(std::abs(d.y), snow->area.y / 2 + 0.5f);
            }
        }
        look.SetActive(false);
        session.RunFrames(1);
        const engine::Color after = library.Find("Town/Grass")->color();
        EXPECT_FLOAT_EQ(after.g, grass.g);
        EXPECT_EQ(lawn.GetTextureName(engine::Material::kMainTexture), "tex:grass");
        EXPECT_EQ(building.FindChild("SnowCap"), nullptr);
    }
}

}  // namespace
