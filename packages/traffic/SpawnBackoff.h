#pragma once

#include <cstdint>

// When a spawner's attempts are due. After an attempt that placed nothing (no clear point, the
// pool spent) the next waits, twice as long after each further miss up to a ceiling, so a
// spawner that cannot reach its cap costs a frame now and then instead of every frame; an
// attempt that placed something makes the next one due at once. Times are game microseconds.
class SpawnBackoff {
  public:
    static constexpr int64_t kFirstWaitMicros = 250'000;
    static constexpr int64_t kLongestWaitMicros = 2'000'000;

    bool Due(int64_t nowMicros) const { return nowMicros >= nextMicros_; }
    void Placed() {
        waitMicros_ = 0;
        nextMicros_ = 0;
    }
    void Missed(int64_t nowMicros);
    // The scene round the spawner changed (it was moved far, traffic came back): try at once.
    void Reset() { Placed(); }

  private:
    int64_t waitMicros_ = 0;
    int64_t nextMicros_ = 0;
};
