#pragma once

#include <optional>
#include <string_view>

namespace adnet {

// The kinds of advert the network serves.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };

inline constexpr int kAdFormatCount = 5;

// The name scripts and profiles use: "interstitial", "rewarded", "rewarded-interstitial",
// "app-open", "banner".
std::string_view AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);

// Whether the format pays a reward when watched to the end.
inline bool IsRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace adnet
