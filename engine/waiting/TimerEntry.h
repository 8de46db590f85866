#pragma once

#include <cstdint>

namespace engine {

enum class TimerKind : uint8_t { Invoke, Routine };

// One timed wait: what to fire (a delayed call or a routine's wait) and when.
struct TimerEntry {
    int64_t due;
    uint64_t seq;     // ties fire in the order they were made
    uint64_t target;  // delayed call id or routine id
    uint32_t token;   // the routine's wait token; stale entries are skipped
    TimerKind kind;
    int64_t frame;  // registration frame: nothing fires in the frame it started waiting

    bool operator>(const TimerEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

}  // namespace engine
