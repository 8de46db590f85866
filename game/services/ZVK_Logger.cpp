/*
 * Turns advert event values into log strings by arithmetic instead of one case per value.
 * LogString tries the two initialisation values, then the regular runs in the table, then the
 * rewarded interstitial's last nine, whose order differs. The other methods add the "ZVK_ " prefix
 * and write through the gate.
 */
#include "game/services/ZVK_Logger.h"

#include <array>

#include "game/services/ZVK_Logging.h"

namespace ZVK_Mediation {

namespace {

// A run of values: one format, its steps in member order, three tiers (H, M, L) each.
struct Group {
    // The run's lowest value. The values must follow without gaps, the three tiers of one step
    // before the next step, or the division in LogString picks the wrong string.
    int32_t first;
    const char* format;
    std::array<const char*, 7> steps;
    // Shorter runs leave the rest of `steps` null; this count keeps the lookup away from those.
    int stepCount;
};

constexpr std::array<Group, 5> kGroups = {{
    {ZVK_LoadInterstitial_High_Ecpm,
     "iAd",
     {"LoadRequest", "ShowCall", "WillDisplay", "Displayed", "NoInventery", "Closed", "Loaded"},
     7},
    {ZVK_SmallBanner_Load_HighEcpm,
     "AB",
     {"LoadRequest", "ShowCall", "Loaded", "Displayed", "NoInventory"},
     5},
    {ZVK_MediumBanner_Load_HighEcpm,
     "MB",
     {"LoadRequest", "ShowCall", "Loaded", "Displayed", "NoInventory"},
     5},
    {ZVK_LoadRewardedVideo_High_Ecpm,
     "rAd",
     {"LoadRequest", "ShowCall", "WillDisplay", "Displayed", "NoInventery", "Closed", "Loaded"},
     7},
    {ZVK_LoadRewardedInterstitialAd_H_ECPM, "riAd", {"LoadRequest", "ShowCall", "NoInventery"}, 3},
}};

constexpr const char* kTiers[3] = {"H", "M", "L"};

std::string Compose(const char* format, const char* step, int tier) {
    return std::string("ZVK_Admob_") + format + "_" + step + "_" + kTiers[tier] + "_Ecpm";
}

}  // namespace

std::string ZVK_Logger::LogString(ZVK_AdmobEvents Log) {
    const int32_t value = Log;
    if (value == ZVK_Initializing) return "ZVK_AdmobInitializing";
    if (value == ZVK_Initialized) return "ZVK_AdmobInitialized";
    for (const Group& group : kGroups) {
        const int32_t offset = value - group.first;
        // Quotient gives the step, remainder the tier: offset 4 in the "iAd" run is step 1, tier
        // 1, hence "ZVK_Admob_iAd_ShowCall_M_Ecpm". The test for a negative offset rejects values
        // below the run.
        if (offset >= 0 && offset < group.stepCount * 3)
            return Compose(group.format, group.steps[offset / 3], offset % 3);
    }
    // The rewarded interstitial's last nine run by tier: displayed, closed, reward (no string).
    const int32_t offset = value - ZVK_RewardedInterstitialAdDisplayed_H_ECPM;
    // Here the quotient is the tier and the remainder the step: offset 4 gives
    // "ZVK_Admob_riAd_Closed_M_Ecpm", while 2, 5 and 8 are the rewards and fall through to the
    // empty result.
    if (offset >= 0 && offset < 9 && offset % 3 != 2)
        return Compose("riAd", offset % 3 == 0 ? "Displayed" : "Closed", offset / 3);
    return {};
}

void ZVK_Logger::ZVK_LogSender(ZVK_AdmobEvents Log) {
    const std::string text = LogString(Log);
    if (text.empty()) return;
    ZVK_LogEvent(text);
}

void ZVK_Logger::ZVK_LogEvent(std::string_view log) {
    ZVK_Logging::Log("ZVK_ " + std::string(log));
}

void ZVK_Logger::ZVK_MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber) {
    ZVK_Logging::Log("ZVK_ LevelStarted_" + GameMode + "_Level_" + std::to_string(LevelNumber));
}

void ZVK_Logger::ZVK_MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber) {
    ZVK_Logging::Log("ZVK_ LevelFail_" + GameMode + "_Level_Number_" + std::to_string(LevelNumber));
}

void ZVK_Logger::ZVK_MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber) {
    ZVK_Logging::Log("ZVK_ LevelComplete_" + GameMode + "_Level_" + std::to_string(LevelNumber));
}

}  // namespace ZVK_Mediation
