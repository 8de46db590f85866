/*
 * Checks number grouping and the drift scorer from the first slide to paid-out coins. The fixture
 * loads a small scene with one car, the drift panel and another body, then hands the scorer its
 * reports by hand and runs one frame after each. Points, meter, multiplier and cool-down are
 * public fields on the scorer, so tests also jump straight to a state instead of sliding their way
 * there. Results are read back from the panel's texts, the stored coins, the best-drift preference
 * and the audio play log. Coins must be stored before the scene loads, because the coin strip
 * already shows them after the first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/core/Utils.h"
#include "game/vehicles/DriftCanvasManager.h"
#include "game/vehicles/DriftPhysics.h"
#include "packages/vehicle/CarController.h"

using engine::Color;
using engine::GameObject;

namespace {

struct Grouping {
    double number;
    const char* shown;
};

// Rounding comes before grouping, so 999.5 becomes 1000 and gains a blank. The sign is settled
// after rounding too: -0.4 gives "0", not "-0". A minus sign does not count as a digit, so -999
// stays ungrouped.
TEST(FormatSpaceNumberTest, GroupsThousandsWithOneBlankAndNoDecimals) {
    const Grouping cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {12345, "12 345"},
        {123456, "123 456"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {-999, "-999"},
        {12.4, "12"},
        {999.5, "1 000"},
        {-0.4, "0"},
        {2147483647.0, "2 147 483 647"},
    };
    for (const Grouping& c : cases)
        EXPECT_EQ(Utils::FormatSpaceNumber(c.number), c.shown) << c.number;
}

// A car with its drift scorer (enabled, as while driven) and the drift panel with its texts,
// meter, sounds and end-text animation.
const char* kScene = R"({"objects": [
  {"name": "Panel", "components": [
     {"type": "DriftCanvasManager", "fields": {
        "canvasWheelAll": {"ref": "Panel/Wheel"}, "imgWheel": {"ref": "Panel/Wheel/Fill"},
        "textFactor": {"ref": "Panel/Wheel/Factor"}, "textPoint": {"ref": "Panel/Wheel/Points"},
        "Driftext": {"ref": "Panel/Wheel/Shout"}, "TextPointEndText": {"ref": "Panel/End"},
        "totalCoins": {"ref": "Panel/Coins"}, "audioCoin": {"ref": "Panel/CoinSound"},
        "animPointEnd": {"ref": "Panel/End"}, "FreeFlight": {"ref": "Panel/Coins"}}},
     {"type": "AudioSource", "fields": {"clip": "checkpoint", "playOnAwake": false}}],
   "children": [
     {"name": "Wheel", "children": [
        {"name": "Fill", "components": [{"type": "Image"}]},
        {"name": "Factor", "components": [{"type": "Text"}]},
        {"name": "Points", "components": [{"type": "Text"}]},
        {"name": "Shout", "components": [{"type": "Text"}]}]},
     {"name": "End", "components": [{"type": "Text"},
        {"type": "Animator", "fields": {"controllerName": "DriftPointEnd"}}]},
     {"name": "Coins", "components": [{"type": "Text"}]},
     {"name": "CoinSound", "components": [
        {"type": "AudioSource", "fields": {"clip": "coin_count", "playOnAwake": false}}]}]},
  {"name": "Car", "components": [
     {"type": "Rigidbody", "fields": {"useGravity": false, "mass": 1000}},
     {"type": "BoxCollider"},
     {"type": "CarController", "enabled": false},
     {"type": "DriftPhysics", "fields": {"driftCanvasManager": {"ref": "Panel"}}}]},
  {"name": "Other", "position": [0, 0, 20], "components": [
     {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
     {"type": "BoxCollider"}]}
]})";

class DriftScoringTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs with the null
    // scorer and panel pointers.
    void SetUp() override {
        session.SetFps(50);  // 0.02 s frames, one physics step each
        // Stored before loading; the expected texts that begin with "1 000" rest on this balance.
        engine::Prefs::SetInt(PrefsManager::coinsEarned, 1000);
        ASSERT_TRUE(session.LoadSceneText(kScene, "drift.json")) << Errors();
        drift = session.FindObject("Car")->GetComponent<DriftPhysics>();
        panel = session.FindObject("Panel")->GetComponent<DriftCanvasManager>();
        // One frame lets the components start, so tests begin with the panel already set up.
        session.RunFrames(1);
    }
    std::string Errors() const {
        std::string all;
        for (const auto& e : session.loadErrors()) all += e + "\n";
        return all;
    }
    // The path must name an existing object that has a Text; neither lookup is checked for null.
    std::string Text(const std::string& path) {
        return session.FindObject(path)->GetComponent<engine::Text>()->text;
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as hidden even
    // when its own switch is on.
    bool Shown(const std::string& path) { return session.FindObject(path)->activeInHierarchy(); }
    // The controller's report for one physics step, then that frame.
    void Slide(bool sliding, int frames = 1) {
        // The report is repeated before every frame, so at 50 frames a second `frames` / 50 is the
        // length of the slide in seconds.
        for (int i = 0; i < frames; ++i) {
            drift->UpdateDriftStatus(sliding);
            session.RunFrames(1);
        }
    }
    // A scoring frame from a full meter at `factor` with `points`.
    void ScoreOneFrame(int factor, float points) {
        // Starting at the hold level skips the 19 frames the meter needs to fill, so this frame
        // already scores. It adds 0.02 × factor × 25 points: 0.5 at x1, 1 at x2, 3.5 at x7.
        // Expected values must include that gain.
        drift->isDrifting = true;
        drift->delayDrift = DriftPhysics::kMeterHold;
        drift->driftFactor = factor;
        drift->driftPoint = points;
        Slide(true);
    }
    // Counts over the whole play log, not since the last call.
    int CoinSounds() {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == "coin_count";
        return n;
    }
    // Calls the handler directly with a hand-made contact, so the bodies need not touch and the
    // simulation adds no forces of its own. The contact only points at the other object's parts.
    void Hit(GameObject& other) {
        engine::Collision hit;
        hit.gameObject = &other;
        hit.collider = other.GetComponent<engine::BoxCollider>();
        hit.rigidbody = other.GetComponent<engine::Rigidbody>();
        drift->OnCollisionEnter(hit);
    }

    app::HeadlessSession session;
    // Both pointers refer to components in the session's world and are valid only once SetUp has
    // loaded the scene.
    DriftPhysics* drift = nullptr;
    DriftCanvasManager* panel = nullptr;
};

TEST_F(DriftScoringTest, CreationTunesTheCarAndHooksTheScorerOnlyWhileEnabled) {
    auto* car = session.FindObject("Car")->GetComponent<CarController>();
    // Both anti-roll values must come out as 4000. The car's controller is disabled in the scene,
    // so this tuning cannot depend on the car being driven.
    EXPECT_FLOAT_EQ(car->antiRollFrontHorizontal, 6000.0f / 1.5f);
    EXPECT_FLOAT_EQ(car->antiRollRearHorizontal, 6000.0f / 1.5f);
    EXPECT_TRUE(car->counterSteering);
    EXPECT_EQ(car->carPhysics, drift);
    EXPECT_FLOAT_EQ(drift->speedDelayDrift, 0.055f);
    EXPECT_EQ(Text("Panel/Wheel/Shout"), "DRIFT!");
    EXPECT_FALSE(Shown("Panel/Wheel"));
    EXPECT_EQ(Text("Panel/Coins"), "1 000");

    // The link follows the scorer's enabled state in both directions: disabling clears it to null
    // and enabling sets it again.
    drift->SetEnabled(false);
    EXPECT_EQ(car->carPhysics, nullptr) << "a parked car reports to nobody";
    drift->SetEnabled(true);
    EXPECT_EQ(car->carPhysics, drift);
}

TEST_F(DriftScoringTest, TheCoinStripAndEndTextShowOnlyWhileTheCarIsDriven) {
    EXPECT_TRUE(Shown("Panel/Coins"));
    EXPECT_TRUE(Shown("Panel/End"));
    drift->SetEnabled(false);  // the player gets out
    EXPECT_FALSE(Shown("Panel/Coins"));
    EXPECT_FALSE(Shown("Panel/End"));
    drift->SetEnabled(true);
    EXPECT_TRUE(Shown("Panel/Coins"));
    EXPECT_TRUE(Shown("Panel/End"));
}

// Builds its own session because the fixture's scene starts with the scorer enabled. Here it is
// disabled from the outset, so it never goes through a switch from on to off that could hide the
// texts.
TEST(DriftPanelOnFoot, KeepsTheCoinStripHiddenUntilACarIsDriven) {
    app::HeadlessSession session;
    std::string scene = kScene;
    // Must match the scene text character for character, spaces included. If it is not found, find
    // returns npos and replace throws std::out_of_range.
    const std::string driven = R"({"type": "DriftPhysics", "fields")";
    scene.replace(scene.find(driven), driven.size(),
                  R"({"type": "DriftPhysics", "enabled": false, "fields")");
    ASSERT_TRUE(session.LoadSceneText(scene, "drift.json"));
    session.RunFrames(1);
    EXPECT_FALSE(session.FindObject("Panel/Coins")->activeInHierarchy());
    EXPECT_FALSE(session.FindObject("Panel/End")->activeInHierarchy());
}

TEST_F(DriftScoringTest, ASlideFillsTheMeterThenRunsPointsAt25PerSecondAtTimesOne) {
    Slide(true);
    EXPECT_TRUE(drift->isDrifting);
    EXPECT_TRUE(Shown("Panel/Wheel"));
    // The rate climbs to 1.1 × 0.055 within 0.06 s; the meter then gains 45 × 0.0605 a second.
    int framesToFull = 1;
    // The count starts at 1 for the slide above. The limit of 100 ends the loop with a failed
    // check should the meter never fill.
    while (drift->delayDrift < 1.0f && framesToFull < 100) {
        Slide(true);
        ++framesToFull;
    }
    // At the full rate a frame adds 45 × 0.0605 × 0.02 = 0.05445, so a full meter takes 18.4
    // frames, hence 19. The slower first frames fit into the remainder.
    EXPECT_EQ(framesToFull, 19);
    EXPECT_TRUE(drift->isDriftScoring);
    EXPECT_EQ(drift->driftFactor, 1);
    EXPECT_FLOAT_EQ(drift->driftPoint, 0.0f) << "the first scoring frame only sets x1";

    Slide(true, 50);  // one second at x1
    // 50 frames × 0.02 s × 25 points = 25.
    EXPECT_NEAR(drift->driftPoint, 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(drift->delayDrift, 1.2f) << "the meter holds at 1.2";
    EXPECT_EQ(Text("Panel/Wheel/Points"), "25");
    // The decimal is the whole part of points divided by the divisor, not a fraction of the
    // multiplier: 25 / 20 = 1.25 gives 1.
    EXPECT_EQ(Text("Panel/Wheel/Factor"), "x 1.1");  // 25 / 20
    EXPECT_FLOAT_EQ(
        session.FindObject("Panel/Wheel/Fill")->GetComponent<engine::Image>()->fillAmount(), 1.0f);
}

// One scoring frame: the multiplier and points it starts from, then the multiplier, shout and
// colours expected after it.
struct StepUpCase {
    int from;
    float points;
    int to;
    const char* shout;
    Color shoutColor;
    Color pointColor;
};

TEST_F(DriftScoringTest, TheMultiplierStepsUpOneStepAFrameWithItsShoutAndColours) {
    // The order of the rows matters, since the texts carry over from one row to the next. The
    // first row sees the panel's initial texts, and the x7 row expects "DRIFT!" in white only
    // because the row before it stepped from 1 to 2.
    const StepUpCase cases[] = {
        {1, 49.0f, 1, "DRIFT!", Color::White(), Color::White()},  // 49.5: needs more than 50
        {1, 51.0f, 2, "DRIFT!", Color::White(), Color::White()},
        {2, 101.0f, 3, "NICE DRIFT!", Color::Yellow(), Color::Cyan()},
        {3, 151.0f, 4, "ASWOME DRIFT!", Color::Yellow(), Color::White()},
        {4, 201.0f, 5, "BEST DRIFT!", Color::Green(), Color::Red()},
        {5, 251.0f, 6, "EXTEME DRIFT!", Color::White(), Color::Yellow()},
        {6, 301.0f, 7, "OUTSTANDING DRIFT!", Color::Cyan(), Color::Green()},
        {1, 5000.0f, 2, "DRIFT!", Color::White(), Color::White()},  // one step a frame
        {7, 5000.0f, 7, "DRIFT!", Color::White(), Color::White()},  // x7 stays, texts untouched
    };
    auto* shout = session.FindObject("Panel/Wheel/Shout")->GetComponent<engine::Text>();
    auto* points = session.FindObject("Panel/Wheel/Points")->GetComponent<engine::Text>();
    for (const StepUpCase& c : cases) {
        ScoreOneFrame(c.from, c.points);
        EXPECT_EQ(drift->driftFactor, c.to) << c.from << " at " << c.points;
        EXPECT_EQ(shout->text, c.shout) << c.from;
        EXPECT_EQ(shout->color, c.shoutColor) << c.from;
        EXPECT_EQ(points->color, c.pointColor) << c.from;
    }
}

TEST_F(DriftScoringTest, TheDecimalAfterTheMultiplierUsesTheDivisorBeforeTheStepUp) {
    // 100 / 40 = 2.5, cut to 2. Exactly 100 points do not yet lift x2 to x3.
    ScoreOneFrame(2, 99.0f);  // 99 + 0.02 × 2 × 25 = 100 points, divisor 40
    EXPECT_EQ(Text("Panel/Wheel/Factor"), "x 2.2");
    ScoreOneFrame(7, 396.0f);  // 396 + 3.5 = 399.5 points, divisor 180
    EXPECT_EQ(Text("Panel/Wheel/Factor"), "x 7.2");
    // Keeps the digit just shown: 399.5 / 180 = 2.2, cut to 2.
    EXPECT_EQ(drift->DevidedNumber, 2);
}

TEST_F(DriftScoringTest, AOneFrameSlideBanksNothingButStillShowsTheBonusSuffix) {
    Slide(true);
    int frames = 0;  // the meter rises for about half a second, then drains
    // The drift goes on after the slide stops and ends only when the meter has drained; 200
    // frames, or four seconds, bound the wait.
    while (drift->isDrifting && frames < 200) {
        Slide(false);
        ++frames;
    }
    ASSERT_FALSE(drift->isDrifting);
    EXPECT_GT(frames, 25);
    // The meter never filled, so no points were scored. The end text stays empty for a zero total,
    // while the coin strip still gets its suffix.
    EXPECT_EQ(drift->driftPointTotal, 0);
    EXPECT_FLOAT_EQ(drift->delayDrift, 0.0f);
    EXPECT_EQ(Text("Panel/End"), "");
    EXPECT_EQ(Text("Panel/Coins"), "1 000 <color=yellow><size=24>+0</size></color>");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    // Step 1 waits for the coin sound, step 2 is the count-up, and 0 means nothing is left to do.
    EXPECT_EQ(panel->StepDrawCoins, 1);

    // 1.2 s falls just before the 1.3 s mark and the next 0.2 s crosses it, which pins the delay
    // from both sides.
    session.RunRealSeconds(1.2);
    EXPECT_EQ(CoinSounds(), 0);
    session.RunRealSeconds(0.2);
    EXPECT_EQ(panel->StepDrawCoins, 2);
    EXPECT_EQ(CoinSounds(), 1) << "the coin sound comes 1.3 s after banking";
    session.RunRealSeconds(2.0);
    EXPECT_EQ(Text("Panel/Coins"), "1 000 <color=yellow><size=24>+0</size></color>")
        << "the count-up runs only while the total is below the coins";
}

TEST_F(DriftScoringTest, BankingPaysATenthOfTheRoundedPointsAndCountsUp) {
    drift->isDrifting = true;
    drift->driftPoint = 123.6f;
    // True banks the points and false loses them. 123.6 rounds to 124, and a tenth of that, cut to
    // 12, is paid.
    drift->DriftEnd(true);
    EXPECT_EQ(drift->driftPointTotal, 124);
    // The stored coins change at once; the strip shows the old balance plus a suffix until the
    // count-up has run.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1012);
    EXPECT_EQ(Text("Panel/End"), "124");
    EXPECT_EQ(Text("Panel/Coins"), "1 000 <color=yellow><size=24>+12</size></color>");
    EXPECT_EQ(Text("Panel/Wheel/Points"), "");
    EXPECT_EQ(Text("Panel/Wheel/Factor"), "");
    auto* end = session.FindObject("Panel/End")->GetComponent<engine::Animator>();
    // The animator needs a frame to enter the state it was told to play.
    session.RunFrames(1);
    EXPECT_TRUE(end->GetCurrentStateInfo().IsName(DriftCanvasManager::kGoodState));

    session.RunRealSeconds(1.4);
    EXPECT_EQ(panel->StepDrawCoins, 2);
    session.RunRealSeconds(0.6);
    EXPECT_EQ(panel->StepDrawCoins, 0);
    EXPECT_EQ(Text("Panel/Coins"), "1 012");
}

TEST_F(DriftScoringTest, TheBestDriftIsStoredWhileScoringEvenWhenTheDriftIsLost) {
    // Set after loading, so the scorer has to compare with the stored value. 29.5 leaves the 30
    // alone, and 40.5 replaces it.
    engine::Prefs::SetFloat(DriftPhysics::PrefKey, 30.0f);
    ScoreOneFrame(1, 29.0f);  // 29.5
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(DriftPhysics::PrefKey), 30.0f);
    ScoreOneFrame(1, 40.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(DriftPhysics::PrefKey), 40.5f);
    drift->DriftEnd(false);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(DriftPhysics::PrefKey), 40.5f);
    EXPECT_EQ(drift->driftPointTotal, 0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000) << "a lost drift pays nothing";
}

struct HitCase {
    const char* tag;
    bool endsDrift;
    bool pushedAway;  // the other body stops being kinematic
};

TEST_F(DriftScoringTest, HitsEndTheDriftExceptOnHarmlessAndKinematicProps) {
    const HitCase cases[] = {
        {"DriftOK", false, false},
        {"RigidKine", false, true},
        {"TrafficCar", true, true},
        {"Untagged", true, false},
    };
    GameObject& other = *session.FindObject("Other");
    auto* otherBody = other.GetComponent<engine::Rigidbody>();
    for (const HitCase& c : cases) {
        other.SetTag(c.tag);
        // The body and cool-down are reset for each case, because an earlier hit may have freed
        // the body or started a cool-down that would make the scorer ignore this one.
        otherBody->isKinematic = true;
        drift->waitDriftFailed = 0.0f;
        ScoreOneFrame(1, 20.0f);
        Hit(other);
        EXPECT_EQ(!drift->isDrifting, c.endsDrift) << c.tag;
        EXPECT_EQ(!otherBody->isKinematic, c.pushedAway) << c.tag;
        EXPECT_FLOAT_EQ(drift->waitDriftFailed, c.endsDrift ? 1.0f : 0.0f) << c.tag;
    }
}

TEST_F(DriftScoringTest, ATrafficCarHitKeepsTheCarsSpeed) {
    auto* body = session.FindObject("Car")->GetComponent<engine::Rigidbody>();
    body->SetVelocity({0, 0, 20});
    session.RunFrames(1);  // the physics step records it
    // Stands for the speed lost in the impact; the hit must bring back the 20 recorded by the
    // physics step, not keep this 5.
    body->SetVelocity({0, 0, 5});
    GameObject& other = *session.FindObject("Other");
    other.SetTag("TrafficCar");
    Hit(other);
    EXPECT_NEAR(body->velocity().z, 20.0f, 0.1f);
}

TEST_F(DriftScoringTest, AfterALostDriftNoDriftStartsAndHitsDoNothingForASecond) {
    GameObject& other = *session.FindObject("Other");
    Hit(other);  // no drift in progress: lost all the same, the panel plays the failure
    session.RunFrames(1);
    auto* end = session.FindObject("Panel/End")->GetComponent<engine::Animator>();
    EXPECT_TRUE(end->GetCurrentStateInfo().IsName(DriftCanvasManager::kBadState));

    // With the single frame above, 0.92 s of the one-second cool-down has passed, so the slide
    // must still be refused.
    Slide(true, 45);  // 0.9 s
    EXPECT_FALSE(drift->isDrifting);
    drift->waitDriftFailed = 0.5f;
    drift->isDrifting = true;
    Hit(other);
    EXPECT_TRUE(drift->isDrifting) << "hits during the cool-down do not end drifts";
    drift->isDrifting = false;
    // 0.6 s outlasts the 0.5 s set above. Had the ignored hit renewed the cool-down to a full
    // second, no drift could start yet.
    Slide(true, 30);
    EXPECT_TRUE(drift->isDrifting);
}

}  // namespace
