/*
 * Successive misses wait 0.25, 0.5, 1, then 2 seconds each time.
 */
#include "packages/traffic/SpawnBackoff.h"

#include <algorithm>

void SpawnBackoff::Missed(int64_t nowMicros) {
    waitMicros_ =
        waitMicros_ == 0 ? kFirstWaitMicros : std::min(waitMicros_ * 2, kLongestWaitMicros);
    nextMicros_ = nowMicros + waitMicros_;
}
