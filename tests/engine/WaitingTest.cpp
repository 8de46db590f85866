/*
 * Checks how components wait: calls scheduled by name with Invoke, coroutines tied to an active
 * object, async routines that outlast deactivation, and work posted from another thread. A Waiter
 * component notes what ran and when, while the tests step a manual clock in 20 ms frames, so due
 * times can be checked to the frame. Time scale, deactivation, destruction and errors are applied
 * part-way to see which waits go on and which end.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/reflection/Reflect.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// `calls` counts finished calls and `steps` logs how far the routines got. Times are noted in
// unscaled seconds, so a slowed or frozen game clock shows up as a difference.
class Waiter : public Component {
  public:
    int calls = 0;
    float calledAt = -1;
    std::vector<std::string> steps;
    bool destroyedSeen = false;

    void Ping() {
        ++calls;
        calledAt = Time::unscaledTime();
    }
    // Cancels by its own name while it is being called; calls scheduled under other names are left
    // alone.
    void PingAndCancel() {
        ++calls;
        CancelInvoke("PingAndCancel");
    }
    void OnDestroy() override { destroyedSeen = true; }

    Routine GameSeconds(float s) {
        co_await WaitForSeconds{s};
        steps.push_back("game@" + std::to_string(Time::unscaledTime()));
    }
    // The entry before the wait shows that a routine runs up to its first wait as soon as it is
    // started.
    Routine RealDelay(int ms) {
        steps.push_back("before");
        co_await Delay{ms};
        steps.push_back("after@" + std::to_string(Time::unscaledTime()));
    }
    Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("f" + std::to_string(Time::frameCount()));
            co_await WaitForNextFrame{};
        }
    }
    // Awaits itself down to depth 0 and counts on the way back up, so Child(n) adds n + 1 calls.
    // Nothing in the chain waits for a frame.
    Routine Child(int depth) {
        if (depth > 0) co_await Child(depth - 1);
        ++calls;
    }
    Routine Nested() {
        steps.push_back("outer");
        co_await WaitsThenMarks();
        steps.push_back("outer done");
    }
    Routine WaitsThenMarks() {
        co_await WaitForNextFrame{};
        steps.push_back("inner");
    }
    // Holds only the pointer, so the caller's flag has to outlive the routine.
    Routine UntilFlag(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        steps.push_back("flag");
    }
    // Switches its object off while it is itself running, so the stop has to take hold when it
    // reaches the next wait.
    Routine SwitchesItselfOff() {
        steps.push_back("off");
        gameObject().SetActive(false);
        co_await WaitForNextFrame{};
        steps.push_back("never");
    }
    // Waits first, so the exception is thrown while a frame is being run and not inside
    // StartCoroutine.
    Routine Throws() {
        co_await WaitForNextFrame{};
        throw std::runtime_error("boom");
    }
};

// Invoke finds methods by name, so just the two listed here can be scheduled.
HT_REFLECT(Waiter, Component) {
    type.Method("Ping", &Waiter::Ping);
    type.Method("PingAndCancel", &Waiter::PingAndCancel);
}

class WaitingTest : public ::testing::Test {
  protected:
    Waiter& MakeWaiter() { return world.CreateObject("W").AddComponent<Waiter>(); }
    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world, 50};  // 20 ms frames
};

}  // namespace

// The delay counts in game time: 2 s at a scale of 0.1 is 20 real seconds. After 19.98 s one frame
// is left, and the call has to come on exactly that one.
TEST_F(WaitingTest, InvokeAtTenthSpeedTakesTenTimesLonger) {
    Waiter& w = MakeWaiter();
    Time::SetTimeScale(0.1f);
    w.Invoke("Ping", 2.0f);
    EXPECT_TRUE(w.IsInvoking("Ping"));
    frames.RealSeconds(19.98);
    EXPECT_EQ(w.calls, 0);
    frames.Frames(1);
    EXPECT_EQ(w.calls, 1);
    EXPECT_NEAR(w.calledAt, 20.0f, 1e-4f);
    EXPECT_FALSE(w.IsInvoking("Ping"));
}

TEST_F(WaitingTest, FarOffCallsFireOnTimeAndInOrder) {
    // Calls beyond the near horizon wait in a second queue; they must still fire exactly on
    // time and in due order alongside near ones.
    Waiter& w = MakeWaiter();
    // Scheduled from latest to earliest, so firing in the order of the Invoke calls would fail.
    // The checks stand at 0.5, 4.98, 5.0 and 30 s.
    w.Invoke("Ping", 30.0f);
    w.Invoke("Ping", 5.0f);
    w.Invoke("Ping", 0.5f);
    frames.RealSeconds(0.5);
    EXPECT_EQ(w.calls, 1);
    frames.RealSeconds(4.48);
    EXPECT_EQ(w.calls, 1);
    frames.Frames(1);
    EXPECT_EQ(w.calls, 2);
    EXPECT_NEAR(w.calledAt, 5.0f, 1e-4f);
    frames.RealSeconds(25.0);
    EXPECT_EQ(w.calls, 3);
    EXPECT_NEAR(w.calledAt, 30.0f, 1e-4f);
}

TEST_F(WaitingTest, RealTimeDelayRunsAtTimeScaleZero) {
    Waiter& w = MakeWaiter();
    Time::SetTimeScale(0.0f);
    w.RunAsync(w.RealDelay(1000));
    EXPECT_EQ(w.steps, (std::vector<std::string>{"before"}));  // runs to its first wait at once
    frames.RealSeconds(0.98);
    EXPECT_EQ(w.steps.size(), 1u);
    frames.Frames(1);
    ASSERT_EQ(w.steps.size(), 2u);
    // Both sides go through to_string, so the resume has to fall on the one-second mark to six
    // decimals.
    EXPECT_EQ(w.steps[1], "after@" + std::to_string(1.0f));
}

// Ten real seconds at scale 0 add nothing to the wait. The full 0.5 s is still due afterwards, and
// half a second at normal speed completes it.
TEST_F(WaitingTest, GameTimeWaitFreezesAtTimeScaleZero) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.GameSeconds(0.5f));
    Time::SetTimeScale(0.0f);
    frames.RealSeconds(10);
    EXPECT_TRUE(w.steps.empty());
    Time::SetTimeScale(1.0f);
    frames.RealSeconds(0.5);
    EXPECT_EQ(w.steps.size(), 1u);
}

TEST_F(WaitingTest, NextFrameResumesOncePerFrame) {
    Waiter& w = MakeWaiter();
    // Moves the frame count to 1. The first step is then logged at the start of the coroutine and
    // the next two by the first two frames; the third frame only lets the loop end.
    frames.Frames(1);
    w.StartCoroutine(w.EveryFrame(3));
    frames.Frames(3);
    EXPECT_EQ(w.steps, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(WaitingTest, InvokeRepeatingAndCancelByName) {
    Waiter& w = MakeWaiter();
    w.InvokeRepeating("Ping", 0.1f, 0.1f);
    w.Invoke("PingAndCancel", 0.2f);
    frames.RealSeconds(1.0);
    // Ping is due at 0.1, 0.2 and so on up to 1.0 s, ten times. The one extra call is
    // PingAndCancel at 0.2 s, which must not end the repeating Ping.
    EXPECT_EQ(w.calls, 10 + 1);
    w.CancelInvoke("Ping");
    EXPECT_FALSE(w.IsInvoking());
    frames.RealSeconds(1.0);
    EXPECT_EQ(w.calls, 11);
}

TEST_F(WaitingTest, UnknownMethodIsReportedNotScheduled) {
    LogCapture log;
    Waiter& w = MakeWaiter();
    w.Invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Waiter.NoSuchMethod"));
    EXPECT_FALSE(w.IsInvoking());
}

// Three waits of 0.1 s start side by side, and switching the object off ends only the coroutine.
// GameSeconds therefore logs nothing, while the delay and the Ping both complete.
TEST_F(WaitingTest, DeactivationStopsCoroutinesButNotAsyncOrInvokes) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.GameSeconds(0.1f));
    w.RunAsync(w.RealDelay(100));
    w.Invoke("Ping", 0.1f);
    w.gameObject().SetActive(false);
    frames.RealSeconds(0.5);
    EXPECT_EQ(w.steps.size(), 2u);  // "before" and the delay's "after"
    EXPECT_EQ(w.steps[1].rfind("after", 0), 0u);
    EXPECT_EQ(w.calls, 1);
    EXPECT_FALSE(w.StartCoroutine(w.GameSeconds(0.1f)));  // inactive: refused
}

TEST_F(WaitingTest, DestructionEndsEverythingAndNothingResumesIntoIt) {
    Waiter& w = MakeWaiter();
    w.RunAsync(w.RealDelay(100));
    w.InvokeRepeating("Ping", 0.05f, 0.05f);
    // Destroy takes effect by the end of the next frame, at 0.02 s, before the first Ping at 0.05
    // s or the delay at 0.1 s is due. Neither may reach the component later, and the scheduler
    // must hold nothing for it.
    world.Destroy(w.gameObject());
    frames.Frames(1);
    ASSERT_TRUE(w.destroyedSeen);
    frames.RealSeconds(1.0);
    EXPECT_EQ(w.steps.size(), 1u);
    EXPECT_EQ(w.calls, 0);
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
    EXPECT_EQ(world.scheduler().PendingInvokes(), 0u);
}

TEST_F(WaitingTest, NestedRoutinesRunInlineAndDeepChainsDoNotOverflow) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Nested());
    EXPECT_EQ(w.steps, (std::vector<std::string>{"outer"}));
    frames.Frames(1);
    // The outer routine goes on in the same frame in which the inner one ends, without losing a
    // frame to the hand-over.
    EXPECT_EQ(w.steps, (std::vector<std::string>{"outer", "inner", "outer done"}));

    // The whole chain ends inside this one call, with no frame run: depths 20000 down to 0 make
    // 20001 calls. Using native stack for each level on the way down or back could overflow at
    // this depth.
    w.StartCoroutine(w.Child(20000));  // each child finishes at once
    EXPECT_EQ(w.calls, 20001);
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

TEST_F(WaitingTest, WaitUntilAndStop) {
    Waiter& w = MakeWaiter();
    bool flag = false;
    RoutineHandle h = w.StartCoroutine(w.UntilFlag(&flag));
    frames.Frames(3);
    EXPECT_TRUE(w.steps.empty());
    flag = true;
    frames.Frames(1);
    EXPECT_EQ(w.steps, (std::vector<std::string>{"flag"}));
    EXPECT_FALSE(world.scheduler().IsRunning(h));

    flag = false;
    h = w.StartCoroutine(w.UntilFlag(&flag));
    // Stopped before the flag is set, the routine must not notice it later, so the single step
    // left is from the first run.
    w.StopCoroutine(h);
    flag = true;
    frames.Frames(2);
    EXPECT_EQ(w.steps.size(), 1u);
}

TEST_F(WaitingTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.SwitchesItselfOff());
    // Switching the object on again doesn't revive a routine that was stopped.
    w.gameObject().SetActive(true);
    frames.Frames(3);
    EXPECT_EQ(w.steps, (std::vector<std::string>{"off"}));
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

TEST_F(WaitingTest, ErrorInRoutineIsLoggedAndEndsIt) {
    LogCapture log;
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Throws());
    frames.Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

TEST_F(WaitingTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    int ran = 0;
    std::thread t([&] { world.executor().Post([&] { ++ran; }); });
    // Joining first makes sure the work has been posted before the count is read. It is still 0,
    // as posted work waits for the frame and doesn't run on the thread that posted it.
    t.join();
    EXPECT_EQ(ran, 0);
    frames.Frames(1);
    EXPECT_EQ(ran, 1);
}
