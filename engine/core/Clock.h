#pragma once

#include <cstdint>

namespace engine {

// The source of real time, in microseconds. Injected so that tests and scripts run on a
// manual clock and every run is deterministic.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t NowMicros() const = 0;
};

}  // namespace engine
