#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/waiting/TimerEntry.h"

namespace engine {

// Timed waits in two heaps: those due within the horizon, which every frame touches, and the
// rest, which move over once as their time comes near. So a frame's cost follows what falls
// due soon, not how much is pending far off.
class TimerQueue {
  public:
    static constexpr int64_t kHorizonMicros = 2'000'000;

    void Push(const TimerEntry& entry, int64_t now);
    // Brings far entries that have come within the horizon of `now` into the near heap.
    void Advance(int64_t now);
    bool HasDue(int64_t now) const { return !near_.empty() && near_.top().due <= now; }
    TimerEntry PopDue();
    size_t size() const { return near_.size() + far_.size(); }

  private:
    using Heap = std::priority_queue<TimerEntry, std::vector<TimerEntry>, std::greater<TimerEntry>>;
    Heap near_;
    Heap far_;
};

}  // namespace engine
