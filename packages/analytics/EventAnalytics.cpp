/*
 * Checks an event name and, if it passes, records it without parameters in the current world's
 * log. Without a world a valid name is dropped silently.
 */
#include "packages/analytics/EventAnalytics.h"

#include "engine/log/Log.h"
#include "packages/analytics/AnalyticsLog.h"

bool EventAnalytics::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // Plain ranges keep the test to ASCII letters whatever the locale.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void EventAnalytics::LogEvent(const std::string& name) {
    if (!IsValidName(name)) {
        // The limits are spelled out in this text, so change it together with kMaxNameLength.
        engine::Log::Warning("event analytics: event name \"" + name +
                             "\" refused (1 to 40 letters, digits or '_', starting with a letter)");
        return;
    }
    if (AnalyticsLog* log = AnalyticsLog::Current())
        log->Record({.service = kService, .name = name, .params = {}});
}
