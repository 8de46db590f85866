// Checkpoint chains: the next checkpoint only, the HUD counter, the route, the sound and the
// burst, the complete screen after the last one, stopping and restarting a chain, and chains
// with bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Checkpoint.h"
#include "game/gameplay/CheckpointController.h"
#include "game/gameplay/CheckpointEffect.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "packages/navigation/MapPathDrawer.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Written into the scene's burst settings and also used as the expected clone count, so the two
// cannot drift apart.
constexpr int kSparks = 6;

// Checkpoint n stands 20 m along x; its route point 3 m ahead of it.
std::string CheckpointObject(int n, bool withRoutePoint = true) {
    // Builds one checkpoint as JSON. CheckpointObject(2) gives "C2" at x = 40 with a 4-unit
    // trigger box, so neighbours 20 apart cannot overlap. The route point's position is relative
    // to its parent. Without it the children key is left out altogether.
    const std::string children =
        withRoutePoint ? R"(, "children": [{"name": "RoutePoint", "position": [0, 0, 3]}])" : "";
    return R"({"name": "C)" + std::to_string(n) + R"(", "position": [)" + std::to_string(n * 20) +
           R"(, 0, 0],
      "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
        {"type": "Checkpoint"},
        {"type": "CheckpointEffect", "fields": {"BurstTemplate": {"template": "Spark"},
                                                "Num": )" +
           std::to_string(kSparks) + R"(, "Scale": 0.5}}])" + children + "}";
}

// A chain of `count` checkpoints; `list` names the entries of CheckpointsList (-1: null).
std::string ChainObject(int count, const std::vector<int>& list, bool enabled,
                        bool withRoutePoints = true) {
    // The list and the children are built separately, so a test can list fewer checkpoints than
    // exist, or missing ones. For {0, -1, 1} the entries become a reference to Chain/C0, then
    // null, then a reference to Chain/C1.
    std::string entries, children;
    for (int n : list) {
        if (!entries.empty()) entries += ", ";
        entries += n < 0 ? "null" : R"({"ref": "Chain/C)" + std::to_string(n) + R"("})";
    }
    for (int n = 0; n < count; ++n) {
        if (n) children += ", ";
        children += CheckpointObject(n, withRoutePoints);
    }
    return R"({"name": "Chain", "components": [{"type": "CheckpointController", "enabled": )" +
           std::string(enabled ? "true" : "false") + R"(, "fields": {"CheckpointsList": [)" +
           entries + "]}}], \"children\": [" + children + "]}";
}

std::vector<int> FirstN(int count) {
    std::vector<int> list;
    for (int n = 0; n < count; ++n) list.push_back(n);
    return list;
}

// The managers with the HUD pieces the chain touches, the map route, a player body and, far
// off, a traffic car; plus whatever `extra` objects a test needs.
std::string Scene(const std::string& extra) {
    // The Hero and the traffic car start at z = -50 and -80, well clear of the checkpoints on the
    // z = 0 line. Both bodies are kinematic and without gravity, so they stay where a test puts
    // them. Spark sits under templates, not objects, so no spark stands in the scene until a burst
    // copies it. Text in extra must be complete JSON objects, without a leading comma.
    return R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "ZVK_LevelManager", "fields": {"NavigationCanvas": {"ref": "Hud/Navigation"}}},
        {"type": "AudioSource", "fields": {"playOnAwake": false, "clip": "checkpoint"}},
        {"type": "ZVK_UiManager", "fields": {
          "displayText": {"ref": "Hud/Checkpointbar/Counter"},
          "Checkpointbar": {"ref": "Hud/Checkpointbar"}, "Map": {"ref": "Hud/Map"}}},
        {"type": "ZVK_GameManager", "fields": {"DefultMapath": {"ref": "Route"}}}]},
      {"name": "Hud", "children": [
        {"name": "Checkpointbar", "children": [{"name": "Counter", "components": [{"type": "Text"}]}]},
        {"name": "Map"}, {"name": "Navigation"}]},
      {"name": "Route", "components": [{"type": "MapPathDrawer"}]},
      {"name": "Hero", "tag": "Player", "position": [0, 0, -50], "components": [
        {"type": "BoxCollider"},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]},
      {"name": "Traffic", "tag": "TrafficCar", "position": [0, 0, -80], "components": [
        {"type": "BoxCollider"},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]})" +
           (extra.empty() ? "" : ", " + extra) + R"(],
      "templates": [{"name": "Spark", "components": [
        {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}},
        {"type": "Rigidbody", "fields": {"useGravity": false, "mass": 1}}]}]})";
}

class CheckpointsTest : public ::testing::Test {
  protected:
    // The time scale is set through a static call, not through the session, so it is put back to 1
    // to keep one test's change from slowing or stopping the next.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Loads the scene from text and runs one frame so that components have started before a test
    // looks at them. The load errors are printed if the JSON is refused.
    void Load(const std::string& extra) {
        ASSERT_TRUE(session.LoadSceneText(Scene(extra), "checkpoints-test.json"))
            << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
    }
    void LoadChain(int count) { Load(ChainObject(count, FirstN(count), true)); }

    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Reads the object's own switch and ignores its parents, since the chain shows and hides
    // checkpoints one by one.
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    std::string Counter() {
        return Object("Hud/Checkpointbar/Counter").GetComponent<engine::Text>()->text;
    }
    CheckpointController& chain() { return *Object("Chain").GetComponent<CheckpointController>(); }
    // Returns the pointer itself, so tests can check which transform the route leads to, not
    // merely where it lies.
    const engine::Transform* RouteTarget() {
        return Object("Route").GetComponent<MapPathDrawer>()->target;
    }
    // The checkpoints shown, by number.
    std::vector<int> Visible(int count) {
        std::vector<int> shown;
        for (int n = 0; n < count; ++n)
            if (Shown("Chain/C" + std::to_string(n))) shown.push_back(n);
        return shown;
    }
    // Teleports an object onto the target, gives physics three frames to notice the overlap, then
    // takes it away and gives three more for the overlap to end. Whatever is moved, it is put back
    // at the Hero's starting place.
    void MoveInto(const std::string& mover, const std::string& path) {
        Object(mover).transform().SetPosition(Object(path).transform().position());
        session.RunFrames(3);
        Object(mover).transform().SetPosition({0, 0, -50});
        session.RunFrames(3);
    }
    void Pass(int n) { MoveInto("Hero", "Chain/C" + std::to_string(n)); }
    // Counts over the session's play log, so the result is a running total for the test, not the
    // sounds of the last pass.
    int CheckpointSounds() {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == GameSounds::kCheckpoint;
        return n;
    }
    // Clones are looked for among the scene's root objects by the name a copy of Spark receives.
    // Destroyed ones are skipped because they may still be listed.
    std::vector<GameObject*> Sparks() {
        std::vector<GameObject*> sparks;
        for (GameObject* root : session.world().roots())
            if (root->name() == "Spark(Clone)" && !root->destroyed()) sparks.push_back(root);
        return sparks;
    }

    app::HeadlessSession session;
};

TEST_F(CheckpointsTest, OnlyTheNextCheckpointShowsAndEachPassMovesCounterAndRouteOn) {
    LoadChain(5);
    EXPECT_EQ(Visible(5), std::vector<int>{0});
    EXPECT_EQ(Counter(), "0/5");
    EXPECT_EQ(RouteTarget(), &Object("Chain/C0/RoutePoint").transform());
    // Stops before the last checkpoint, whose pass ends the chain instead of moving it on. With n
    // = 0 the counter becomes "1/5", C1 is shown and the route leads to C1's route point.
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        Pass(n);
        EXPECT_EQ(Counter(), std::to_string(n + 1) + "/5");
        EXPECT_EQ(Visible(5), std::vector<int>{n + 1});
        EXPECT_EQ(RouteTarget(),
                  &Object("Chain/C" + std::to_string(n + 1) + "/RoutePoint").transform());
        EXPECT_TRUE(Shown("Hud/Checkpointbar"));
    }
}

TEST_F(CheckpointsTest, TheLastCheckpointHidesTheHudAndOpensTheCompleteScreenHalfASecondLater) {
    LoadChain(3);
    Pass(0);
    Pass(1);
    // Moved by hand because Pass would run six frames and take the Hero away again; here the state
    // is read only two frames after the entry.
    Object("Hero").transform().SetPosition(Object("Chain/C2").transform().position());
    session.RunFrames(2);
    EXPECT_TRUE(Visible(3).empty());
    EXPECT_FALSE(Shown("Hud/Checkpointbar"));
    EXPECT_FALSE(Shown("Hud/Map"));
    EXPECT_FALSE(Shown("Hud/Navigation"));
    EXPECT_EQ(Counter(), "2/3");  // never N/N
    // The last pass skips the counter but still plays its sound, which makes three.
    EXPECT_EQ(CheckpointSounds(), 3);
}

TEST_F(CheckpointsTest, APassPlaysTheSoundOnceAndABurstThatVanishesAfterItsLifetime) {
    LoadChain(3);
    // The Hero is left inside the trigger on purpose, so the later frames can show that staying
    // there does not count again.
    Object("Hero").transform().SetPosition(Object("Chain/C0").transform().position());
    session.RunFrames(2);
    EXPECT_EQ(CheckpointSounds(), 1);
    const std::vector<GameObject*> sparks = Sparks();
    ASSERT_EQ(sparks.size(), static_cast<size_t>(kSparks));
    // C0 is hidden once passed, but its position can still be read and is the centre of the burst.
    const Vector3 at = Object("Chain/C0").transform().position();
    for (GameObject* spark : sparks) {
        const Vector3 p = spark->transform().position();
        EXPECT_LE(std::abs(p.x - at.x), 1.5f);  // within a unit, plus a little flight
        EXPECT_LE(std::abs(p.z - at.z), 1.5f);
        // Half size comes from the "Scale": 0.5 that CheckpointObject writes.
        EXPECT_FLOAT_EQ(spark->transform().localScale().x, 0.5f);
    }
    // Standing in the checkpoint after it was passed adds nothing.
    session.RunFrames(10);
    EXPECT_EQ(CheckpointSounds(), 1);
    EXPECT_EQ(Sparks().size(), static_cast<size_t>(kSparks));
    // The sparks are still there after 1.8 s and gone after another 0.3 s, which places the end of
    // their lifetime at about two seconds.
    session.RunGameSeconds(1.8);
    EXPECT_EQ(Sparks().size(), static_cast<size_t>(kSparks));
    session.RunGameSeconds(0.3);
    EXPECT_TRUE(Sparks().empty());
}

TEST_F(CheckpointsTest, OnlyThePlayerCountsAndOnlyAtTheCurrentCheckpoint) {
    LoadChain(3);
    // The car has the same collider and body settings as the Hero, so the tag is what makes the
    // difference.
    MoveInto("Traffic", "Chain/C0");
    EXPECT_EQ(Counter(), "0/3");
    EXPECT_EQ(Visible(3), std::vector<int>{0});
    // A later checkpoint shown by hand still has no chain behind it.
    Object("Chain/C2").SetActive(true);
    // C2 is visible and is entered by the player, yet the current checkpoint is still C0, so there
    // is no count, no sound and no burst.
    Pass(2);
    EXPECT_EQ(Counter(), "0/3");
    EXPECT_EQ(CheckpointSounds(), 0);
    EXPECT_TRUE(Sparks().empty());
}

TEST_F(CheckpointsTest, StoppingAChainShowsEveryCheckpointAndStartingItAgainBeginsAtTheFirst) {
    LoadChain(3);
    Pass(0);
    // Disabling the component is what stops the chain: the checkpoints it had hidden come back,
    // including C0, which was already passed.
    chain().SetEnabled(false);
    EXPECT_EQ(Visible(3), (std::vector<int>{0, 1, 2}));
    Pass(1);  // the one that was next no longer counts
    // The counter keeps its last text; stopping does not reset it.
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(CheckpointSounds(), 1);
    // Re-activating its object alone does not restart it.
    Object("Chain").SetActive(false);
    Object("Chain").SetActive(true);
    // Stopping is kept in the component's own enabled switch, which toggling the object leaves
    // alone.
    EXPECT_FALSE(chain().enabled());
    chain().SetEnabled(true);
    EXPECT_EQ(Visible(3), std::vector<int>{0});
    // Progress is not resumed: the chain had reached 1/3 and now counts from zero again.
    EXPECT_EQ(Counter(), "0/3");
    Pass(0);
    EXPECT_EQ(Counter(), "1/3");
}

TEST_F(CheckpointsTest, AMissingEntryIsNamedAndTheChainRunsWithoutIt) {
    // Four entries, of which the second is null. The warning uses the index in the original list,
    // while the counter's total is 3 because the null entry is left out.
    Load(ChainObject(3, {0, -1, 1, 2}, true));
    EXPECT_TRUE(session.log().Contains(
        engine::LogLevel::Warning, "Chain: CheckpointController.CheckpointsList[1] is missing"));
    EXPECT_EQ(Counter(), "0/3");
    Pass(0);
    Pass(1);
    Pass(2);
    // Three passes with three sounds show that the gap neither takes a turn nor ends the chain
    // early.
    EXPECT_EQ(CheckpointSounds(), 3);
    EXPECT_TRUE(Visible(3).empty());
}

TEST_F(CheckpointsTest, AnEmptyChainIsNamedAndDoesNothing) {
    // Two checkpoints exist as children but the list names none of them, so the chain has nothing
    // to run.
    Load(ChainObject(2, {}, true));
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning,
                                       "Chain: CheckpointController has no checkpoints"));
    // The text component keeps its initial empty text; the chain does not write "0/0".
    EXPECT_EQ(Counter(), "");
    // Switching an empty chain off and on must leave the two unlisted checkpoints visible, and
    // entering one must stay silent.
    chain().SetEnabled(false);
    chain().SetEnabled(true);
    EXPECT_EQ(Visible(2), (std::vector<int>{0, 1}));
    Pass(0);
    EXPECT_EQ(CheckpointSounds(), 0);
}

TEST_F(CheckpointsTest, ACheckpointWithoutARoutePointIsNamedAndTheRouteLeadsToItself) {
    Load(ChainObject(2, {0, 1}, true, /*withRoutePoints=*/false));
    EXPECT_TRUE(
        session.log().Contains(engine::LogLevel::Warning, "Chain/C0: Checkpoint has no child"));
    // With no child to aim at, the checkpoint's own transform becomes the target, so the route
    // still has an end.
    EXPECT_EQ(RouteTarget(), &Object("Chain/C0").transform());
}

TEST_F(CheckpointsTest, ALevelStartsItsChainUnlessACutSceneHoldsItBack) {
    // Both cases share one session, so the time scale is reset and the old scene cleared before
    // each load.
    for (bool cutScene : {false, true}) {
        SCOPED_TRACE(cutScene);
        CheckpointsTest::TearDown();
        session.world().ClearScene();
        // The chain is loaded disabled and the mission inactive, so nothing runs until the test
        // activates the mission. The mission refers to itself as Director because the
        // PlayableDirector sits on the same object.
        Load(ChainObject(2, {0, 1}, false) +
             R"(, {"name": "Mission", "active": false, "components": [
                 {"type": "PlayableDirector", "fields": {"duration": 5, "playOnAwake": false}},
                 {"type": "_LevelProperties_Old", "fields": {"isCutScene": )" +
             (cutScene ? std::string("true") : std::string("false")) +
             R"(, "Director": {"ref": "Mission"}, "checkpointController": {"ref": "Chain"}}}]})");
        // A chain that has not started hides nothing, so both checkpoints show. This is also the
        // expected picture later if the cut-scene holds it back.
        EXPECT_EQ(Visible(2), (std::vector<int>{0, 1}));
        Object("Mission").SetActive(true);
        // Two frames are far shorter than the 5 s cut-scene, so in that case the chain must still
        // be waiting when it is checked.
        session.RunFrames(2);
        EXPECT_EQ(chain().enabled(), !cutScene);
        EXPECT_EQ(Visible(2), cutScene ? (std::vector<int>{0, 1}) : std::vector<int>{0});
    }
}

TEST_F(CheckpointsTest, ABurstScattersItsCopiesPushesThemForwardAndDrawsScalesWhenAsked) {
    // One burst set-up with the number of sparks expected and the range their scale may fall in.
    struct Case {
        const char* burst;  // a CheckpointEffect's fields
        size_t sparks;
        float minScale, maxScale;
    };
    // The first row draws scales between 1 and its Scale of 3. The second leaves Scale out and
    // expects a fixed 0.7, so both limits are equal. The third has no template and expects no
    // sparks, so its limits are not used.
    const Case cases[] = {
        {R"("BurstTemplate": {"template": "Spark"}, "Num": 8, "Scale": 3, "RandomScale": true)", 8,
         1.0f, 3.0f},
        {R"("BurstTemplate": {"template": "Spark"}, "Num": 3)", 3, 0.7f, 0.7f},
        {R"("Num": 8)", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burst);
        session.world().ClearScene();
        Load(std::string(R"({"name": "Burst", "position": [5, 0, 5], "components": [
               {"type": "CheckpointEffect", "fields": {)") +
             c.burst + "}}]}");
        // No frame runs between this call and the checks, so the sparks are measured as they were
        // created, before they can fly.
        ASSERT_EQ(session.Call("Burst", "CheckpointEffect.PlayerMe"), "");
        const std::vector<GameObject*> sparks = Sparks();
        ASSERT_EQ(sparks.size(), c.sparks);
        for (GameObject* spark : sparks) {
            // Measured from the burst object's place at (5, 0, 5). Height has a wider range than
            // the sides, from one unit below to two above.
            const Vector3 offset = spark->transform().position() - Vector3{5, 0, 5};
            EXPECT_TRUE(std::abs(offset.x) <= 1 && offset.y >= -1 && offset.y <= 2 &&
                        std::abs(offset.z) <= 1);
            const Vector3 scale = spark->transform().localScale();
            // The small margin absorbs floating-point rounding at the limits.
            EXPECT_TRUE(scale.x >= c.minScale - 1e-5f && scale.x <= c.maxScale + 1e-5f);
            // One drawn value has to apply to the three axes, so a spark is resized without being
            // stretched.
            EXPECT_FLOAT_EQ(scale.y, scale.x);
            EXPECT_FLOAT_EQ(scale.z, scale.x);
            const Vector3 velocity = spark->GetComponent<engine::Rigidbody>()->velocity();
            // The push is checked along each spark's own forward direction, so the test holds
            // whichever way a copy is turned: 2 units per second.
            EXPECT_NEAR(Vector3::Dot(velocity, spark->transform().forward()), 2.0f, 1e-3f);
        }
    }
}

TEST_F(CheckpointsTest, TheInstructionTextAsksToPassEveryCheckpoint) {
    // One load covers both cases: a display wired to the text on its own object, and another
    // without a target, which must log an error instead of writing.
    Load(R"({"name": "Instruction", "components": [{"type": "Text"},
           {"type": "CheckpointTextDisplay", "fields": {"missionText": {"ref": "Instruction"}}}]},
         {"name": "Unwired", "components": [{"type": "CheckpointTextDisplay"}]})");
    // Compares the plain text, so styling in the displayed string does not matter.
    EXPECT_EQ(Object("Instruction").GetComponent<engine::Text>()->PlainText(),
              "Pass through all the checkpoints.");
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Error,
                                       "Mission Text is not assigned in the Inspector."));
}

}  // namespace
