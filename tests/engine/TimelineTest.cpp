/*
 * Plays a director one frame at a time on a manual clock and checks its state, its time and how
 * often it reports stopping. The fixture hands out a director that is already stopped, with a
 * listener that counts into stops; each test then calls Play and steps frames. Sixty steps make
 * one second, so every expected time follows from a frame count, such as 30 frames for 0.5.
 */
#include <gtest/gtest.h>

#include "engine/animation/PlayableDirector.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

class TimelineTest : public ::testing::Test {
  protected:
    PlayableDirector& MakeDirector(DirectorWrapMode mode, float duration = 1.0f) {
        auto& d = world.CreateObject("CutScene").AddComponent<PlayableDirector>();
        d.playOnAwake = false;
        d.Stop();  // it played on being enabled, before playOnAwake was cleared
        d.extrapolationMode = mode;
        d.duration = duration;
        // Added after the Stop above, so that stop is not counted and stops begins at 0.
        d.AddStoppedListener([this](PlayableDirector&) { ++stops; });
        return d;
    }

    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world};
    int stops = 0;
};

}  // namespace

TEST_F(TimelineTest, PlaysForItsDurationThenStopsAndTellsListenersOnce) {
    PlayableDirector& director = MakeDirector(DirectorWrapMode::None);
    director.Play();
    EXPECT_EQ(director.state(), PlayState::Playing);
    frames.Frames(30);
    EXPECT_NEAR(director.time(), 0.5f, 1e-4f);
    // Makes 59 frames, one short of the full second; the next frame must be the one that ends it.
    frames.Frames(29);
    EXPECT_TRUE(director.isPlaying());
    frames.Frames(1);
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_EQ(director.time(), 0.0f);
    EXPECT_EQ(stops, 1);
    frames.Frames(60);
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, HoldStaysOnTheLastFrameUntilStopped) {
    PlayableDirector& director = MakeDirector(DirectorWrapMode::Hold);
    director.Play();
    // 90 frames are 1.5 seconds, yet the time is held at the duration of 1.
    frames.Frames(90);
    EXPECT_TRUE(director.isPlaying());
    EXPECT_EQ(director.time(), 1.0f);
    EXPECT_EQ(stops, 0);
    director.Stop();
    // Stopping a director that is already stopped must not notify again.
    director.Stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, GameTimeDrivesItAndPauseHoldsIt) {
    PlayableDirector& director = MakeDirector(DirectorWrapMode::None, 2.0f);
    director.Play();
    frames.Frames(30);
    Time::SetTimeScale(0.0f);
    frames.Frames(120);
    EXPECT_NEAR(director.time(), 0.5f, 1e-4f);
    // Restored before pausing, so that in the next 30 frames only the pause can be holding the
    // time still.
    Time::SetTimeScale(1.0f);
    director.Pause();
    frames.Frames(30);
    EXPECT_EQ(director.state(), PlayState::Paused);
    EXPECT_NEAR(director.time(), 0.5f, 1e-4f);
    // Play after Pause carries on from 0.5 and does not start over, hence 1.0 after another 30
    // frames.
    director.Play();
    frames.Frames(30);
    EXPECT_NEAR(director.time(), 1.0f, 1e-4f);

    director.gameObject().SetActive(false);  // switching the cut-scene off ends it
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, ActivationClipsShowTheirObjectOnlyWithinTheirSpan) {
    PlayableDirector& director = MakeDirector(DirectorWrapMode::None);
    GameObject& camera = world.CreateObject("CutSceneCamera");
    camera.SetActive(false);
    GameObject& tail = world.CreateObject("Tail");
    tail.SetActive(false);
    // The two numbers are start and end, not start and length: at 0.6 the camera is expected to be
    // off again.
    director.AddActivation(camera, 0.25f, 0.5f);
    director.AddActivation(tail, 0.5f, 1.0f);
    director.Play();
    struct Expect {
        // Steps added since the previous row. The running totals are 6, 18, 36 and 59 frames, or
        // about 0.1, 0.3, 0.6 and 0.98 seconds.
        int frames;
        bool camera, tail;
    };
    for (Expect e : {Expect{6, false, false}, Expect{12, true, false}, Expect{18, false, true},
                     Expect{23, false, true}}) {
        frames.Frames(e.frames);
        EXPECT_EQ(camera.activeSelf(), e.camera) << director.time();
        EXPECT_EQ(tail.activeSelf(), e.tail) << director.time();
    }
    frames.Frames(1);  // the end: objects return to how they were before playing
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_FALSE(tail.activeSelf());
}
