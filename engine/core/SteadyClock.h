#pragma once

#include <chrono>

#include "engine/core/Clock.h"

namespace engine {

// The real monotonic clock, for the windowed game.
class SteadyClock final : public Clock {
  public:
    int64_t NowMicros() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
