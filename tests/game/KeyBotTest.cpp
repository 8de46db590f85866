#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "game/core/PrefsManager.h"

namespace app {
namespace {

// The QA bots' failures in the free-mode town: what they say, and that they let go of the keys.
class KeyBotTest : public ::testing::Test {
  protected:
    int Run(const std::string& script) {
        err_.str("");
        return ScriptRunner(session_, out_, err_).Run(script, "bots.hts");
    }

    HeadlessSession session_;
    std::ostringstream out_, err_;
};

constexpr const char* kTown = "pref set string GameMode \"free\"\nload ZVK_GamePlay\nframes 30\n";

TEST_F(KeyBotTest, OutOfTimeSaysHowFarItStillIsAndLetsGoOfTheKeys) {
    EXPECT_EQ(Run(std::string(kTown) + "walk-to Town/CoinSpots/Coin21 0.5\n"),
              ScriptRunner::kFailed);
    EXPECT_NE(err_.str().find("bots.hts:4: error: walk-to Town/CoinSpots/Coin21: still "),
              std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find(" m away after 0.5 s"), std::string::npos) << err_.str();
    session_.RunFrames(1);
    EXPECT_FALSE(session_.world().Service<engine::InputState>().anyKey());
}

// A zone turned on the ground (the dog look-alikes' swap zones stand at 45 degrees) has corners
// of its upright box outside it: the walker is only there once the zone itself holds it.
TEST_F(KeyBotTest, WalkingIntoATurnedZoneEndsInsideTheZone) {
    EXPECT_EQ(Run(std::string(kTown) + "walk-to Town/LookAlikes/Dog1/SwapZone\n"
                                       "seconds 0.1\n"
                                       "expect active HUD/TpsControle/AnimalChange\n"),
              ScriptRunner::kPassed)
        << err_.str();
}

TEST_F(KeyBotTest, NothingToSteerIsAClearFailure) {
    struct Case {
        std::string script, message;
    };
    const Case cases[] = {
        {"load Sandbox\nwalk-to Canvas/Title\n", "walk-to Canvas/Title: no character is on foot"},
        {std::string(kTown) + "drive-to Town/CoinSpots/Coin1\n",
         "drive-to Town/CoinSpots/Coin1: the player drives no car that takes the keys"},
        {std::string(kTown) + "walk-to Town/Nowhere 5\n",
         "walk-to Town/Nowhere: there is no object at Town/Nowhere"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), ScriptRunner::kFailed) << c.script;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
}

// Down a road the car keeps to its right-hand lane, even where the target lies on the centre
// line or in the other lane: from the parking strip west to the crossing at (-108, -36), then
// left and south to a marker in the northbound lane. Aiming straight at the targets runs the
// first block half in the parking strip and the second in the oncoming lane.
TEST_F(KeyBotTest, DrivingDownARoadKeepsToTheRightHandLaneAndTurnsAtTheCrossing) {
    PrefsManager::SetGameMode("free");
    ASSERT_TRUE(session_.LoadScene("ZVK_GamePlay"));
    session_.RunFrames(2);
    session_.world().CreateObject("Crossing").transform().SetPosition({-108.0f, 0.05f, -36.0f});
    session_.world().CreateObject("OtherLane").transform().SetPosition({-106.25f, 0.05f, -100.0f});
    const engine::Transform& car = session_.FindObject("PlayerCars/PupRunner")->transform();
    // The largest distance from the lane's centre seen on the middle of each block.
    float westOff = -1.0f, southOff = -1.0f;
    session_.AddFrameListener([&] {
        const engine::Vector3 p = car.position();
        if (std::abs(p.z + 36.0f) < 6.0f && p.x < -10.0f && p.x > -85.0f)
            westOff = std::max(westOff, std::abs(p.z + 34.25f));  // westbound: north of the line
        if (std::abs(p.x + 108.0f) < 6.0f && p.z < -55.0f && p.z > -80.0f)
            southOff = std::max(southOff, std::abs(p.x + 109.75f));  // southbound: west of it
    });
    EXPECT_EQ(Run("walk-to PlayerCars/PupRunner/Handle 20\nclick HUD/TpsControle/GetIn\n"
                  "realtime 0.5\ndrive-to Crossing 60\ndrive-to OtherLane 60\n"),
              ScriptRunner::kPassed)
        << err_.str();
    // A car is 1.8 m wide in a 3.5 m lane: within 0.8 m of the centre it is wholly in it.
    EXPECT_GE(westOff, 0.0f) << "never drove the block west";
    EXPECT_LT(westOff, 0.8f);
    EXPECT_GE(southOff, 0.0f) << "never drove the block south";
    EXPECT_LT(southOff, 0.8f);
}

}  // namespace
}  // namespace app
