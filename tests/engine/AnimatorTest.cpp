/*
 * Runs animators on a small dog state graph and checks states, parameters, behaviours, controller
 * swaps and the IK pass. A test sets parameters, steps frames of a sixtieth of a second, and then
 * reads the state, since transitions are taken during a frame and not when a parameter is set. The
 * graph is rebuilt for each test, so behaviours added to it do not carry over. The controller
 * library is shared by the whole process, so a test that registers a controller there removes it
 * at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// Idle <-> Walk on Speed while Grounded; Sit while Mode == 2; Jump from anywhere on the
// trigger, and Jump -> Land on the same trigger; Land returns to Idle when it has played.
std::shared_ptr<AnimatorController> DogController() {
    auto c = std::make_shared<AnimatorController>("Dog");
    // Grounded starts true, so a test that never touches it needs only Speed to leave Idle.
    c->AddFloat("Speed").AddBool("Grounded", true).AddInt("Mode").AddTrigger("Jump");
    c->AddState("Idle", 2.0f, true);
    c->AddState("Walk", 1.0f, true);
    c->AddState("Sit", 1.0f, true);
    c->AddState("Jump", 0.5f, false);
    c->AddState("Land", 0.5f, false);
    // Both speed comparisons are strict and share the threshold 0.5, so a speed of exactly 0.5
    // keeps whichever of Idle and Walk is current.
    c->AddTransition("Idle", "Walk").Greater("Speed", 0.5f).If("Grounded");
    c->AddTransition("Walk", "Idle").Less("Speed", 0.5f);
    c->AddTransition("Idle", "Sit").Equals("Mode", 2);
    c->AddTransition("Sit", "Idle").NotEqual("Mode", 2);
    // Without this flag, a trigger set during Jump could restart Jump from the any-state
    // transition instead of being left for Jump -> Land.
    c->AddAnyStateTransition("Jump").IfTrigger("Jump").canTransitionToSelf = false;
    c->AddTransition("Jump", "Land").IfTrigger("Jump");
    // Exit time is in normalized units: 1.0 is one full pass of Land, which lasts 0.5 s or 30
    // frames.
    c->AddTransition("Land", "Idle").ExitTime(1.0f);
    return c;
}

// Lives in the test, outside the animator, so that a test can read what behaviour instances made
// by a factory have reported.
struct BehaviourLog {
    std::vector<std::string> events;
    int updates = 0;
};

// Writes to a log it does not own. Updates are only counted, which keeps the event list short
// enough to compare whole: it holds nothing but enters and exits.
class Recording : public StateMachineBehaviour {
  public:
    explicit Recording(BehaviourLog& log) : log_(log) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override {
        log_.events.push_back("enter " + info.name);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++log_.updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override {
        log_.events.push_back("exit " + info.name);
    }

  private:
    BehaviourLog& log_;
};

// Overrides nothing; it only supplies a type for adding a behaviour to a state that does not
// exist.
class Quiet : public StateMachineBehaviour {};

// Sets the right foot and look-at goals from inside the IK callback, reading the foot target
// afresh on each pass. It expects an Animator on the same object, and rightFoot must be set before
// the first frame, because the callback dereferences both without a check.
class FootIK : public Component, public AnimatorIKReceiver {
  public:
    Transform* rightFoot = nullptr;
    std::vector<int> layers;
    void OnAnimatorIK(int layerIndex) override {
        layers.push_back(layerIndex);
        Animator* animator = GetComponent<Animator>();
        animator->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
        animator->SetIKRotationWeight(AvatarIKGoal::RightFoot, 2.0f);  // clamped to 1
        animator->SetIKPosition(AvatarIKGoal::RightFoot, rightFoot->position());
        animator->SetIKRotation(AvatarIKGoal::RightFoot, rightFoot->rotation());
        animator->SetLookAtPosition(Vector3(0, 2, 5));
        animator->SetLookAtWeight(0.7f);
    }
};

class AnimatorTest : public ::testing::Test {
  protected:
    // Takes the controller as a shared pointer to const, so several animators can run the same
    // graph while each keeps its own state and parameters.
    Animator& MakeAnimator(std::shared_ptr<const AnimatorController> c, std::string name = "Dog") {
        auto& animator = world.CreateObject(std::move(name)).AddComponent<Animator>();
        animator.SetController(std::move(c));
        return animator;
    }
    std::string State(const Animator& a) const { return a.GetCurrentStateInfo().name; }

    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world};
    std::shared_ptr<AnimatorController> dog = DogController();
};

}  // namespace

TEST_F(AnimatorTest, ControllerIsConsistent) {
    EXPECT_TRUE(dog->Validate().empty());
    AnimatorController broken("Broken");
    broken.AddFloat("Speed");
    broken.AddState("A");
    // One transition with two mistakes: the target state does not exist, and If asks for a truth
    // value while Speed is a float. Validate reports both, the missing state first.
    broken.AddTransition("A", "Nowhere").If("Speed");
    auto problems = broken.Validate();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"Nowhere\""), std::string::npos);
    EXPECT_NE(problems[1].find("float parameter \"Speed\""), std::string::npos);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
    Animator& animator = MakeAnimator(dog);
    animator.SetTrigger("Jump");
    // A pending trigger reads as true through GetBool until a transition uses it up.
    EXPECT_TRUE(animator.GetBool("Jump"));
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Jump");
    EXPECT_FALSE(animator.GetBool("Jump"));
    frames.Frames(10);  // Jump -> Land would fire off the same trigger: it was used up
    EXPECT_EQ(State(animator), "Jump");

    animator.SetTrigger("Jump");
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Land");
    // Land needs 0.5 s, which is 30 frames; the extra frame makes sure the exit time has been
    // passed despite rounding.
    frames.Frames(31);  // Land has played through its exit time
    EXPECT_EQ(State(animator), "Idle");

    animator.SetTrigger("Jump");
    // Set and reset before any frame runs, so no transition ever sees the trigger.
    animator.ResetTrigger("Jump");
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, BoolFloatAndIntConditionsPickTheState) {
    Animator& animator = MakeAnimator(dog);
    animator.SetBool("Grounded", false);
    // Speed alone would allow Walk; Grounded being false is what holds the dog in Idle.
    animator.SetFloat("Speed", 1.0f);
    frames.Frames(2);
    EXPECT_EQ(State(animator), "Idle");  // every condition must hold
    animator.SetBool("Grounded", true);
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Walk");
    animator.SetFloat("Speed", 0.5f);  // neither greater nor less than 0.5
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Walk");
    animator.SetFloat("Speed", 0.2f);
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Idle");

    animator.SetInteger("Mode", 2);
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Sit");
    // Any value other than 2 leaves Sit, so the test uses 1 and not the default 0.
    animator.SetInteger("Mode", 1);
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, DampedSetFloatConvergesWithoutOvershoot) {
    Animator& animator = MakeAnimator(dog);
    float previous = 0.0f;
    // No frames run here: the value moves only by the time step passed to each call. 120 steps of
    // 1/60 s make 2 s, ten times the 0.2 s damping time, which is enough to come within 0.001 of
    // the target.
    for (int i = 0; i < 120; ++i) {
        animator.SetFloat("Speed", 2.0f, 0.2f, 1.0f / 60.0f);
        float now = animator.GetFloat("Speed");
        ASSERT_GE(now, previous);
        ASSERT_LE(now, 2.0f);
        // The sixth call brings the total to 6/60 = 0.1 s, half the damping time.
        if (i == 5) {
            EXPECT_LT(now, 1.0f);  // a tenth of a second in: still on the way
        }
        previous = now;
    }
    EXPECT_NEAR(animator.GetFloat("Speed"), 2.0f, 1e-3f);
    animator.SetFloat("Speed", 0.0f, 0.0f, 1.0f / 60.0f);  // no damping time: at once
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndScalesWithSpeed) {
    Animator& slow = MakeAnimator(dog, "Slow");
    Animator& fast = MakeAnimator(dog, "Fast");
    fast.speed = 2.0f;
    frames.Frames(180);  // 3 s of a 2 s looping state
    AnimatorStateInfo info = slow.GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    // Normalized time is not wrapped at the end of a loop: 3 s / 2 s = 1.5, where the whole part
    // counts finished loops. At double speed the same 3 s give 3.0.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4f);
    EXPECT_NEAR(fast.GetCurrentStateInfo().normalizedTime, 3.0f, 1e-4f);

    // Play switches at once, without waiting for a frame, and its second argument is the
    // normalized time to start from.
    slow.Play("Walk", 0.25f);
    EXPECT_EQ(State(slow), "Walk");
    EXPECT_NEAR(slow.GetCurrentStateInfo().normalizedTime, 0.25f, 1e-6f);
}

TEST_F(AnimatorTest, StateBehavioursAreToldOfEnterUpdateAndExit) {
    BehaviourLog log;
    // The factory makes a new Recording for each animator, and all of them write to this one log.
    dog->AddBehaviourFactory("Idle", [&log] { return std::make_unique<Recording>(log); });
    EXPECT_FALSE(dog->AddBehaviour<Quiet>("NoSuchState"));
    Animator& animator = MakeAnimator(dog);
    // Giving the animator its controller does not enter the default state yet; that happens on the
    // first frame.
    EXPECT_TRUE(log.events.empty());
    frames.Frames(3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter Idle"}));
    // Three updates in three frames: the frame that enters a state also updates it.
    EXPECT_EQ(log.updates, 3);

    animator.SetFloat("Speed", 1.0f);
    frames.Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter Idle", "exit Idle"}));
    // The frame that leaves Idle reports the exit but no further update. Walk has no behaviour, so
    // entering it logs nothing.
    EXPECT_EQ(log.updates, 3);

    animator.Play("Idle");
    // With Speed still at 1 the next frame could go straight back to Walk, and the last event
    // would then be an exit.
    animator.SetFloat("Speed", 0.0f);
    frames.Frames(1);
    EXPECT_EQ(log.events.back(), "enter Idle");

    Animator& other = MakeAnimator(dog, "Other");  // each animator has its own instances
    EXPECT_NE(other.GetBehaviour<Recording>(), animator.GetBehaviour<Recording>());
}

TEST_F(AnimatorTest, ControllerSwapKeepsParametersOfTheSameNameAndType) {
    auto other = std::make_shared<AnimatorController>("Puppy");
    // Mode is an int in the dog's controller and a bool here, so the two share a name but not a
    // type. Tail is new and should start at its default.
    other->AddFloat("Speed").AddBool("Mode").AddFloat("Tail", 0.3f);
    other->AddState("Sniff");
    AnimatorControllerLibrary::Shared().Register(other);

    Animator& animator = MakeAnimator(dog);
    animator.SetFloat("Speed", 1.5f);
    animator.SetInteger("Mode", 3);
    frames.Frames(1);
    ASSERT_TRUE(animator.SetControllerByName("Puppy"));
    animator.avatar = "PuppyAvatar";
    EXPECT_EQ(animator.runtimeAnimatorController(), other.get());
    EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_FALSE(animator.GetBool("Mode"));  // an int before: not kept
    EXPECT_FLOAT_EQ(animator.GetFloat("Tail"), 0.3f);
    // The swap puts the animator in the new controller's first state at once, with no frame in
    // between.
    EXPECT_EQ(State(animator), "Sniff");

    LogCapture log;
    EXPECT_FALSE(animator.SetControllerByName("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no animator controller named \"Missing\""));
    // The dog's controller does have Jump, so this complaint also shows that the failed lookup
    // left Puppy in place. Setting it twice must log only once.
    animator.SetTrigger("Jump");  // not in this controller
    animator.SetTrigger("Jump");
    EXPECT_EQ(log.Count("parameter \"Jump\" does not exist"), 1);
    AnimatorControllerLibrary::Shared().Remove("Puppy");
}

TEST_F(AnimatorTest, ControllerNamedInSceneDataIsFoundInTheLibrary) {
    AnimatorControllerLibrary::Shared().Register(dog);
    GameObject& object = world.CreateObject("FromScene");
    auto& animator = object.AddComponent<Animator>();
    // Only the name is set, as scene data would do; the animator looks it up in the library by the
    // time the first frame has run.
    animator.controllerName = "Dog";
    frames.Frames(1);
    EXPECT_EQ(animator.runtimeAnimatorController(), dog.get());
    EXPECT_EQ(State(animator), "Idle");
    AnimatorControllerLibrary::Shared().Remove("Dog");
}

TEST_F(AnimatorTest, IKPassRecordsTheGoalsSetByReceivers) {
    Animator& animator = MakeAnimator(dog);
    auto& ik = animator.gameObject().AddComponent<FootIK>();
    GameObject& target = world.CreateObject("FootTarget");
    target.transform().SetPosition(Vector3(0.2f, 0.0f, 0.5f));
    target.transform().SetEulerAngles(Vector3(0, 90, 0));
    ik.rightFoot = &target.transform();
    frames.Frames(2);
    // One pass per frame, each for layer 0.
    EXPECT_EQ(ik.layers, (std::vector<int>{0, 0}));
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightFoot), Vector3(0.2f, 0.0f, 0.5f));
    EXPECT_EQ(animator.GetIKRotation(AvatarIKGoal::RightFoot), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightFoot), 1.0f);
    EXPECT_EQ(animator.GetIKRotationWeight(AvatarIKGoal::RightFoot), 1.0f);
    // A goal that no receiver has set keeps a weight of 0.
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator.lookAt().position, Vector3(0, 2, 5));
    EXPECT_FLOAT_EQ(animator.lookAt().weight, 0.7f);

    ik.SetEnabled(false);
    frames.Frames(1);
    // A disabled receiver is no longer called, yet the pass itself still runs and is counted: 2 +
    // 1 = 3.
    EXPECT_EQ(ik.layers.size(), 2u);
    EXPECT_EQ(animator.ikPassCount(), 3);
}

TEST_F(AnimatorTest, FrozenAtTimeScaleZeroAndWhenDisabled) {
    BehaviourLog log;
    dog->AddBehaviourFactory("Idle", [&log] { return std::make_unique<Recording>(log); });
    Animator& animator = MakeAnimator(dog);
    frames.Frames(30);
    float before = animator.GetCurrentStateInfo().normalizedTime;
    int updates = log.updates;

    Time::SetTimeScale(0.0f);
    // Set while time stands still: the trigger is neither acted on nor lost, and the first frame
    // after time resumes takes it.
    animator.SetTrigger("Jump");
    frames.Frames(30);
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, before);
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(log.updates, updates);

    Time::SetTimeScale(1.0f);
    frames.Frames(1);
    EXPECT_EQ(State(animator), "Jump");

    // Disabling stops the animator's time even though the time scale is back at 1.
    animator.SetEnabled(false);
    float jumpTime = animator.GetCurrentStateInfo().normalizedTime;
    frames.Frames(10);
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, jumpTime);
}
