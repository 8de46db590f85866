/*
 * Converts formats to names and back through one table indexed by enum value, so kNames must keep
 * AdFormat's order.
 */
#include "packages/adnetwork/AdFormat.h"

namespace adnet {

namespace {
constexpr std::string_view kNames[kAdFormatCount] = {"interstitial", "rewarded",
                                                     "rewarded-interstitial", "app-open", "banner"};
}

std::string_view AdFormatName(AdFormat format) {
    return kNames[static_cast<int>(format)];
}

// The match is exact and case-sensitive: "app-open" gives AppOpen, "App-Open" gives nullopt.
std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    for (int i = 0; i < kAdFormatCount; ++i)
        if (kNames[i] == name) return static_cast<AdFormat>(i);
    return std::nullopt;
}

}  // namespace adnet
