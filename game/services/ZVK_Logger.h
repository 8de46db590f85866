#pragma once

#include <string>
#include <string_view>

#include "game/services/ZVK_AdmobEvents.h"

namespace ZVK_Mediation {

// The advert log vocabulary written through ZVK_Logging's gate.
class ZVK_Logger {
  public:
    // "ZVK_Admob_<format>_<step>_<tier>_Ecpm" for a value, "ZVK_AdmobInitializing" and
    // "ZVK_AdmobInitialized" for the first two, empty for the reward values and anything
    // outside the vocabulary.
    static std::string LogString(ZVK_AdmobEvents Log);

    // Writes the value's string as a prefixed log line; values without one write nothing.
    static void ZVK_LogSender(ZVK_AdmobEvents Log);
    // "ZVK_ " + log through the gate.
    static void ZVK_LogEvent(std::string_view log);

    static void ZVK_MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber);
    static void ZVK_MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber);
    static void ZVK_MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber);
};

}  // namespace ZVK_Mediation
