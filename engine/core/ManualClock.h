#pragma once

#include <cmath>

#include "engine/core/Clock.h"

namespace engine {

// A clock that moves only when told to.
class ManualClock final : public Clock {
  public:
    int64_t NowMicros() const override { return now_; }
    void AdvanceMicros(int64_t micros) { now_ += micros > 0 ? micros : 0; }
    void AdvanceSeconds(double seconds) { AdvanceMicros(std::llround(seconds * 1e6)); }
    void SetMicros(int64_t micros) { now_ = micros; }

  private:
    int64_t now_ = 0;
};

}  // namespace engine
