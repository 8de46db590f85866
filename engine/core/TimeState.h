#pragma once

#include <cstdint>

namespace engine {

// The world's clocks for the frame being run, kept in integer microseconds so that sums of
// frame times never drift a timer by a frame.
struct TimeState {
    static constexpr int64_t kFixedStepMicros = 20000;
    static constexpr int64_t kMaxDeltaMicros = 333333;
    // A frame's scaled time: at most 50 fixed steps a frame.
    static constexpr int64_t kMaxScaledDeltaMicros = 50 * kFixedStepMicros;

    int64_t frameCount = 0;
    int64_t realMicros = 0;  // since the world started
    int64_t unscaledDeltaMicros = 0;
    int64_t gameMicros = 0;   // scaled time
    int64_t deltaMicros = 0;  // scaled frame time
    int64_t fixedGameMicros = 0;
    int64_t fixedAccumulatorMicros = 0;
    double scaleCarry = 0.0;  // fraction of a microsecond left over by the scale
    float timeScale = 1.0f;
    bool inFixedStep = false;
};

}  // namespace engine
