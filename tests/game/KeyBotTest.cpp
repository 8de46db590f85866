#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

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

}  // namespace
}  // namespace app
