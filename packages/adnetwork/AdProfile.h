#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adnet {

// How the simulated network behaves: how often a load fills, how long it takes, how often a
// show fails, how long a full-screen advert runs, and the seed of its dice.
//
// Written as `key=value` pairs separated by commas or new lines (`#` starts a comment):
//   fill=0.8, latency=500, fail=0.1, seed=7, duration=5, consent=required
struct AdProfile {
    double fillRate = 0.0;      // 0..1: share of loads that get an advert
    int latencyMs = 0;          // a load's answer comes this long after the request
    double showFailRate = 0.0;  // 0..1: share of shows that fail to open
    uint64_t seed = 1;
    float adSeconds = 5.0f;  // a full-screen advert's countdown
    bool consentRequired = false;

    // No advert ever fills: what tests and scripts get unless they ask for adverts.
    static AdProfile NoAds() { return {}; }
    // Every load fills after a short wait: what play in a window gets.
    static AdProfile Demo();

    // Nothing, and the offending pair in `error`, for bad text.
    static std::optional<AdProfile> Parse(std::string_view text, std::string& error);
};

}  // namespace adnet
