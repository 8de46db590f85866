/*
 * Files a timed wait in the near or far heap by its distance from now, a wait exactly at the
 * horizon counting as near, and pops the earliest near one.
 */
#include "engine/waiting/TimerQueue.h"

namespace engine {

void TimerQueue::Push(const TimerEntry& entry, int64_t now) {
    if (entry.due - now <= kHorizonMicros)
        near_.push(entry);
    else
        far_.push(entry);
}

void TimerQueue::Advance(int64_t now) {
    while (!far_.empty() && far_.top().due - now <= kHorizonMicros) {
        near_.push(far_.top());
        far_.pop();
    }
}

// The near heap must hold an entry, so HasDue has to be true first.
TimerEntry TimerQueue::PopDue() {
    TimerEntry e = near_.top();
    near_.pop();
    return e;
}

}  // namespace engine
