#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"

namespace testing_support {

// Runs a world's frames at a fixed frame rate on a manual clock, without drift.
class StepClock {
  public:
    StepClock(engine::ManualClock& clock, engine::World& world, int fps = 60)
        : clock_(clock), world_(world), fps_(fps), base_(clock.NowMicros()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame_;
            clock_.SetMicros(base_ + std::llround(frame_ * 1e6 / fps_));
            world_.Step();
        }
    }
    // Frames until `seconds` of real time have passed.
    void RealSeconds(double seconds) { Frames(static_cast<int>(std::llround(seconds * fps_))); }

  private:
    engine::ManualClock& clock_;
    engine::World& world_;
    int fps_;
    int64_t base_;
    int64_t frame_ = 0;
};

}  // namespace testing_support
