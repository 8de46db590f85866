/*
 * Counts recorded calls and pays out the pending reward.
 */
#include "support/RecordingAds.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"

int RecordingAds::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingAds::FinishReward() {
    // The slot is emptied before the call, so the callback may show another rewarded advert, and a
    // second FinishReward pays nothing.
    auto reward = std::move(pendingReward);
    pendingReward = nullptr;
    if (reward) reward();
}

HT_REFLECT(RecordingAds, ZVK_Mediation::ZVK_AdsCall) {}
