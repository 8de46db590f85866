/*
 * Pins down when a world calls its components and what its look-ups answer. A recording component
 * writes lifecycle calls to one shared list and counts the per-frame calls, so tests can compare
 * exact event orders and numbers of updates. The fixture empties the list, then a helper advances
 * the manual clock and steps the world, sixty frames to a second. Much of the checking depends on
 * whether a frame has passed: activation acts at once, while starting and ordinary destruction
 * wait for a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CachedLookup.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// Shared by the recorders of a test, so the order between different objects shows too. It outlives
// single tests and is cleared in SetUp().
std::vector<std::string> gEvents;

// Lifecycle calls are logged by label, but the three update calls are only counted; otherwise they
// would bury the events and back() would no longer name the last lifecycle change.
class Recorder : public Component {
  public:
    std::string label = "r";
    bool disableInAwake = false;
    void Awake() override {
        gEvents.push_back(label + ".Awake");
        // Runs after the event is logged, so the Awake stays visible although the component
        // switches itself off.
        if (disableInAwake) SetEnabled(false);
    }
    void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
    void Start() override { gEvents.push_back(label + ".Start"); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        gEvents.push_back(label + (paused ? ".Pause" : ".Resume"));
    }
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
};

class Quiet : public Component {};
// Adds nothing of its own; it is there to show whether a search for the base class also finds
// derived components.
class DerivedRecorder : public Recorder {};

HT_REFLECT(Recorder, Component) {
    type.Field("label", &Recorder::label);
}
HT_REFLECT(DerivedRecorder, Recorder) {}

// The label is set after AddComponent() returns. On an active object Awake and OnEnable have run
// by then and were logged as "r"; on an inactive one they come later and carry the given label.
Recorder& AddRecorder(GameObject& o, std::string label) {
    auto& r = o.AddComponent<Recorder>();
    r.label = std::move(label);
    return r;
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { gEvents.clear(); }
    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world};
};

}  // namespace

TEST_F(WorldTest, LifecycleOrderOnCreationAndFirstFrames) {
    GameObject& o = world.CreateObject("A");
    // Awake and OnEnable run when the component joins an active object; the label is set
    // afterwards, so they carry the default label.
    auto& r = o.AddComponent<Recorder>();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    frames.Frames(1);
    // Start waits for the first frame, and that same frame already runs Update and LateUpdate
    // once.
    EXPECT_EQ(gEvents.back(), "r.Start");
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(r.lateUpdates, 1);
    // With the first frame this makes 60, one second of game time: 60 updates but 1 / 0.02 = 50
    // fixed steps, so the two counts must not be tied together.
    frames.Frames(59);
    EXPECT_EQ(r.updates, 60);
    EXPECT_EQ(r.fixedUpdates, 50);  // one second of 0.02 s steps
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 60);
}

TEST_F(WorldTest, InactiveParentHoldsBackChildren) {
    GameObject& parent = world.CreateObject("P");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("C", &parent);
    auto& r = AddRecorder(child, "c");
    gEvents.clear();
    frames.Frames(3);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(r.updates, 0);
    EXPECT_FALSE(child.activeInHierarchy());

    // Waking happens inside this call, before a frame is stepped. The events carry "c" because
    // Awake was held back until after the label was set.
    parent.SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    frames.Frames(1);
    EXPECT_EQ(gEvents.back(), "c.Start");
    EXPECT_EQ(r.updates, 1);

    parent.SetActive(false);
    EXPECT_EQ(gEvents.back(), "c.OnDisable");
    frames.Frames(2);
    // Still 1 after two more frames: switching off an ancestor stops updates although neither the
    // child nor its component was touched.
    EXPECT_EQ(r.updates, 1);
    parent.SetActive(true);  // no second Awake or Start
    frames.Frames(1);
    EXPECT_EQ(gEvents.back(), "c.OnEnable");
    EXPECT_EQ(r.updates, 2);
}

TEST_F(WorldTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    GameObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    // The component was enabled when added, so OnEnable is already logged and this adds OnDisable.
    // Start is still owed and must not run while it is off.
    r.SetEnabled(false);
    frames.Frames(2);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    EXPECT_EQ(r.updates, 0);
    // Logs OnEnable at once; the Start held back so far follows in the next frame, just before the
    // first Update.
    r.SetEnabled(true);
    frames.Frames(1);
    EXPECT_EQ(gEvents.back(), "r.Start");
    EXPECT_EQ(r.updates, 1);
}

TEST_F(WorldTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    GameObject& o = world.CreateObject("Doomed");
    o.SetTag("Enemy");
    GameObject& child = world.CreateObject("Kid", &o);
    AddRecorder(o, "o");
    AddRecorder(child, "k");
    frames.Frames(1);
    // Drops the creation and start events so that the final comparison holds only the teardown.
    gEvents.clear();

    world.Destroy(o);
    EXPECT_FALSE(o.destroyed());
    EXPECT_EQ(world.Find("Doomed"), &o);  // still there this frame
    frames.Frames(1);
    EXPECT_TRUE(o.destroyed());
    EXPECT_TRUE(child.destroyed());
    EXPECT_EQ(world.Find("Doomed"), nullptr);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Recorder>().empty());
    // The two phases run in opposite directions: disabling goes from parent to child, destroying
    // from child to parent. A component can therefore still count on its parent object in
    // OnDestroy.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"o.OnDisable", "k.OnDisable", "k.OnDestroy",
                                                 "o.OnDestroy"}));
}

TEST_F(WorldTest, TimedDestroyWaitsInGameTime) {
    GameObject& o = world.CreateObject("Coin");
    world.Destroy(o, 1.0f);
    // 59 frames come to about 0.983 s, just short of the delay; the sixtieth reaches 1 s.
    frames.Frames(59);
    EXPECT_FALSE(o.destroyed());
    frames.Frames(1);
    EXPECT_TRUE(o.destroyed());
}

TEST_F(WorldTest, LookupsByNamePathTagAndType) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& panel = world.CreateObject("Panel", &canvas);
    GameObject& button = world.CreateObject("Play", &panel);
    button.SetTag("UI");
    AddRecorder(button, "b");
    button.AddComponent<DerivedRecorder>();
    button.AddComponent<Quiet>();

    EXPECT_EQ(world.Find("Play"), &button);
    EXPECT_EQ(world.Find("Canvas/Panel/Play"), &button);
    EXPECT_EQ(world.Find("Panel/Play"), nullptr);  // a path starts at a root
    EXPECT_EQ(world.FindWithTag("UI"), &button);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);  // derived classes count
    EXPECT_EQ(world.FindObjectsOfType<DerivedRecorder>().size(), 1u);
    EXPECT_NE(world.FindObjectOfType<Quiet>(), nullptr);

    // Switching off the panel hides the button beneath it from name, tag and type searches, though
    // the button's own state is unchanged. Passing true brings inactive objects back into the type
    // search.
    panel.SetActive(false);
    EXPECT_EQ(world.Find("Play"), nullptr);
    EXPECT_EQ(world.FindWithTag("UI"), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);

    // Tag and name change while the button is hidden. When it returns it must be found under the
    // new values only, so an index that skips inactive objects may not bring back the old entry.
    button.SetTag("Other");
    button.SetName("Renamed");
    panel.SetActive(true);
    EXPECT_EQ(world.FindWithTag("UI"), nullptr);
    EXPECT_EQ(world.Find("Renamed"), &button);
    EXPECT_EQ(button.Path(), "Canvas/Panel/Renamed");
}

TEST_F(WorldTest, SurvivorsOutliveSceneReplacement) {
    GameObject& keep = world.CreateObject("Ads");
    world.CreateObject("Child", &keep);
    // Only the parent is marked, yet its child has to survive as well.
    world.DontDestroyOnLoad(keep);
    GameObject& gone = world.CreateObject("Level");
    // Takes effect at once: the look-ups below run without a frame in between, and the reference
    // to the level object is dead from here on.
    world.ClearScene();
    EXPECT_EQ(world.Find("Ads"), &keep);
    EXPECT_NE(world.Find("Ads/Child"), nullptr);
    EXPECT_EQ(world.Find("Level"), nullptr);
    (void)gone;  // freed with the scene
}

TEST_F(WorldTest, TransformHierarchyKeepsWorldPose) {
    GameObject& parent = world.CreateObject("P");
    // The expected x of 12 is this 10 plus the child's local 1 doubled by the scale.
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("C", &parent);
    child.transform().SetLocalPosition({0, 0, 1});
    // Local +z of a parent turned 90° about y points along world +x; scale doubles it.
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-4f);

    child.SetParent(nullptr);  // world pose kept
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-4f);
    // By default the world pose is kept when the parent changes, so the local position is worked
    // out again: (12 - 10) / 2 = 1.
    child.SetParent(&parent);
    EXPECT_NEAR(child.transform().localPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(child.transform().InverseTransformPoint({12, 0, 0}).z, 0.0f, 1e-4f);
}

TEST_F(WorldTest, ActivationBatchWakesAfterWiring) {
    // Without the batch, Awake would run inside AddComponent() and log "r". Holding it back until
    // the batch ends lets fields be set first, so the events read "wired".
    world.BeginActivationBatch();
    GameObject& a = world.CreateObject("A");
    auto& r = a.AddComponent<Recorder>();
    r.label = "wired";
    EXPECT_TRUE(gEvents.empty());
    world.EndActivationBatch();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"wired.Awake", "wired.OnEnable"}));
}

TEST_F(WorldTest, AwakeMayDisableItself) {
    GameObject& o = world.CreateObject("A");
    // The batch is what allows disableInAwake to be set before Awake reads it.
    world.BeginActivationBatch();
    GameObject& b = world.CreateObject("B");
    auto& r = b.AddComponent<Recorder>();
    r.disableInAwake = true;
    world.EndActivationBatch();
    frames.Frames(1);
    // Neither OnEnable nor OnDisable appears: a component that switches itself off while waking
    // never counted as enabled, and so it is not started either.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake"}));
    EXPECT_EQ(r.updates, 0);
    (void)o;
}

TEST_F(WorldTest, TimeScaleScalesGameTimeAndFixedSteps) {
    GameObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    Time::SetTimeScale(0.5f);
    // Sixty frames at half speed give 0.5 s of game time, and 0.5 / 0.02 = 25 fixed steps.
    frames.Frames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    EXPECT_EQ(r.fixedUpdates, 25);
    // At zero, frames go on but game time and fixed steps stand still. Unscaled time ignores the
    // scale and reaches 2 s after both runs of sixty frames.
    Time::SetTimeScale(0.0f);
    frames.Frames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    EXPECT_EQ(r.fixedUpdates, 25);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-5f);
    // A negative scale is held at zero, so game time cannot run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(WorldTest, LongFrameIsClampedForGameTime) {
    clock.AdvanceSeconds(5.0);
    world.Step();
    // Game time moves on by a third of a second at most at normal scale, so one long stall does
    // not cause a burst of fixed steps; the unscaled value still reports the full five seconds.
    EXPECT_NEAR(Time::deltaTime(), 0.333333f, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-5f);
}

TEST_F(WorldTest, AHugeTimeScaleRunsAtMostFiftyFixedStepsAFrame) {
    GameObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    // The second value is close to the largest float, so the cap must also hold for extreme input.
    // Fifty steps of 0.02 s make the 1 s that deltaTime is cut to, which keeps both kinds of time
    // in agreement.
    for (const float scale : {1e4f, 3e38f}) {
        Time::SetTimeScale(scale);
        // The counter runs on across both scales, so only the difference belongs to this frame.
        const int before = r.fixedUpdates;
        frames.Frames(1);
        EXPECT_EQ(r.fixedUpdates - before, 50) << scale;
        EXPECT_NEAR(Time::deltaTime(), 1.0f, 1e-5f) << scale;
    }
}

TEST_F(WorldTest, PauseAndResumeReachActiveComponents) {
    GameObject& a = world.CreateObject("A");
    AddRecorder(a, "a");
    GameObject& b = world.CreateObject("B");
    AddRecorder(b, "b");
    b.SetActive(false);
    // Creating and switching off the objects logged events of their own; what remains afterwards
    // comes from pausing alone.
    gEvents.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(true);  // no repeat
    world.SetApplicationPaused(false);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

TEST_F(WorldTest, RemovalsKeepTheOrderOfSiblingsAndOfLookUps) {
    GameObject& parent = world.CreateObject("Parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 12; ++i) {
        GameObject& kid = world.CreateObject("Kid", &parent);
        kid.SetTag("K");
        // The label is the creation number, so a recorder found by type can be traced to its
        // object.
        AddRecorder(kid, std::to_string(i));
        kids.push_back(&kid);
    }
    std::vector<GameObject*> roots;
    for (int i = 0; i < 6; ++i) roots.push_back(&world.CreateObject("Root"));
    // Every other child and the first roots go, and one child moves up in between.
    for (int i = 0; i < 12; i += 2) world.Destroy(*kids[i]);
    world.Destroy(*roots[0]);
    world.Destroy(*roots[1]);
    // Carries out the destructions, leaving the odd-numbered kids. The sibling change below
    // therefore works on a list that has already been closed up.
    frames.Frames(1);
    kids[5]->SetSiblingIndex(0);
    world.Destroy(*roots[3]);
    frames.Frames(1);

    // Only the fifth has moved to the front; the others keep their relative order.
    const std::vector<GameObject*> expectedKids = {kids[5], kids[1], kids[3],
                                                   kids[7], kids[9], kids[11]};
    EXPECT_EQ(parent.children(), expectedKids);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expectedKids[i]->SiblingIndex(), i);
    EXPECT_EQ(parent.transform().GetChild(2), &kids[3]->transform());
    // Look-ups go by creation order, not by sibling order: kids[5] is now the first child, yet
    // kids[1] is found.
    EXPECT_EQ(world.Find("Kid"), kids[1]) << "the first made of that name";
    EXPECT_EQ(world.FindGameObjectsWithTag("K"),
              (std::vector<GameObject*>{kids[1], kids[3], kids[5], kids[7], kids[9], kids[11]}));
    EXPECT_EQ(world.FindObjectOfType<Recorder>()->label, "1");
    EXPECT_EQ(world.Find("Root"), roots[2]);
    const std::vector<GameObject*>& left = world.roots();
    // Compared from the end of the list, where the last two roots must have kept their order after
    // earlier ones were removed.
    EXPECT_EQ(std::vector<GameObject*>(left.end() - 2, left.end()),
              (std::vector<GameObject*>{roots[4], roots[5]}));
    EXPECT_EQ(roots[5]->SiblingIndex(), static_cast<int>(left.size()) - 1);

    // The next oldest of that name takes over, still regardless of kids[5] standing first among
    // the siblings.
    kids[1]->SetName("Renamed");
    EXPECT_EQ(world.Find("Kid"), kids[3]);
    kids[3]->SetParent(nullptr);
    // One of the six children has left, and as a new root it joins at the end of the list.
    EXPECT_EQ(parent.transform().childCount(), 5);
    EXPECT_EQ(world.roots().back(), kids[3]);
}

// A kept look-up answers what a fresh one would, in the same order, after every kind of change
// to what exists or is switched on.
TEST_F(WorldTest, KeptLookUpsAnswerAsAFreshLookUpAfterEveryChange) {
    CachedLookup<Recorder> active;
    // The flag asks for inactive components too, matching the true passed to the fresh search
    // below.
    CachedLookup<Recorder> all{true};
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    GameObject& other = world.CreateObject("other");
    AddRecorder(parent, "p");
    Recorder* childRecorder = &AddRecorder(child, "c");
    GameObject* copy = nullptr;
    // The steps build on each other, so their order matters. A destroyed component stays until the
    // frame that follows it in the list, and both moments are checked. The copy has to be
    // destroyed before the scene is cleared, and the clearing comes last because the captured
    // references are dead after it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a derived component", [&] { other.AddComponent<DerivedRecorder>(); }},
        {"parent off", [&] { parent.SetActive(false); }},
        {"parent on", [&] { parent.SetActive(true); }},
        {"child moved under an inactive object",
         [&] {
             other.SetActive(false);
             child.SetParent(&other);
         }},
        {"other on", [&] { other.SetActive(true); }},
        {"a copy", [&] { copy = &world.Instantiate(parent); }},
        {"a template", [&] { AddRecorder(world.CreateTemplate("tmpl"), "t"); }},
        {"a component destroyed", [&] { world.Destroy(*childRecorder); }},
        {"a frame", [&] { frames.Frames(1); }},
        {"an object destroyed", [&] { world.DestroyImmediate(*copy); }},
        {"the scene cleared", [&] { world.ClearScene(); }},
    };
    // Both kept look-ups are asked after each change, so the next change always meets a stored
    // answer that may have gone stale. Comparing whole vectors checks the order as well as the
    // contents.
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(active.Get(world), world.FindObjectsOfType<Recorder>()) << name;
        EXPECT_EQ(all.Get(world), world.FindObjectsOfType<Recorder>(true)) << name;
    }
}
