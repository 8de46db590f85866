#pragma once

#include <cstdint>
#include <functional>

namespace ZVK_Mediation {

// Loading state of one advert format.
enum class AdsLoadingStatus : int32_t { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// Grants a reward; handed over with a rewarded request, called when the reward is due.
using RewardUserDelegate = std::function<void()>;
// Tells that the loading advert is done.
using AfterLoading = std::function<void()>;

}  // namespace ZVK_Mediation
