#pragma once

#include <cstdint>

// What the remote configuration service says about its last fetch. Times are microseconds of
// the world's clock.
enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Failure;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t ThrottledEndTime = 0;
    int64_t FetchTime = 0;  // of the last successful fetch; 0 before one
};
