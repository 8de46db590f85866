#pragma once

#include <string>

// The event-analytics service: named events without parameters. Names are 1 to 40 letters,
// digits and underscores and start with a letter, as that kind of service requires; any other
// name is refused with a warning. Events go to the world's AnalyticsLog under the service name
// "events".
class EventAnalytics {
  public:
    static constexpr const char* kService = "events";
    static constexpr size_t kMaxNameLength = 40;

    static bool IsValidName(const std::string& name);
    static void LogEvent(const std::string& name);
};
