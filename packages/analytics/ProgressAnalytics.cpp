/*
 * Turns progression and advert calls into AnalyticsLog events with named parameters. Initialize
 * has to come first: the started mark lives in the world's log, not here, so a new world needs its
 * own call. Accepts checks that mark and the name, then Send passes the finished event to the log.
 */
#include "packages/analytics/ProgressAnalytics.h"

#include "engine/log/Log.h"
#include "packages/analytics/AnalyticsLog.h"

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// The started check comes first, so a bad name sent too early is reported as too early. An empty
// name passes, having no character to refuse.
bool Accepts(const char* what, const std::string& name) {
    if (!ProgressAnalytics::IsInitialized()) {
        engine::Log::Warning(std::string("progress analytics: ") + what +
                             " event before the service was started; dropped");
        return false;
    }
    for (char c : name) {
        if (!IsNameCharacter(c)) {
            engine::Log::Warning(std::string("progress analytics: ") + what + " event name \"" +
                                 name + "\" has a character the service refuses; dropped");
            return false;
        }
    }
    return true;
}

void Send(AnalyticsEvent event) {
    if (AnalyticsLog* log = AnalyticsLog::Current()) log->Record(std::move(event));
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached for a value outside the enumerators; without a default case, compilers can warn when
    // a new status is not handled.
    return "?";
}

const char* AdActionName(AdAction action) {
    return action == AdAction::Show ? "show" : "reward_received";
}

const char* AdTypeName(AdType type) {
    return type == AdType::Interstitial ? "interstitial" : "rewarded_video";
}

void ProgressAnalytics::Initialize() {
    AnalyticsLog* log = AnalyticsLog::Current();
    // A repeated call records nothing. Without a world nothing is marked, so a later call can
    // still start the service.
    if (!log || log->IsStarted(kService)) return;
    // Marked before recording, so an observer of the "initialize" event already sees the service
    // as started and may send events or call Initialize again.
    log->MarkStarted(kService);
    log->Record({.service = kService, .name = "initialize", .params = {}});
}

bool ProgressAnalytics::IsInitialized() {
    const AnalyticsLog* log = AnalyticsLog::Current();
    return log && log->IsStarted(kService);
}

void ProgressAnalytics::NewProgressionEvent(ProgressionStatus status,
                                            const std::string& progression, int score) {
    if (!Accepts("progression", progression)) return;
    // The score is widened to int64_t, the integer type that ToJsonLine reads back.
    Send({.service = kService,
          .name = "progression",
          .params = {{"status", std::string(ProgressionStatusName(status))},
                     {"progression", progression},
                     {"score", int64_t{score}}}});
}

void ProgressAnalytics::NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                   const std::string& placement) {
    // One check covers both names, so a warning shows them joined: "net" and "top bar" appear as
    // "nettop bar".
    if (!Accepts("advert", sdkName + placement)) return;
    Send({.service = kService,
          .name = "ad",
          .params = {{"action", std::string(AdActionName(action))},
                     {"adType", std::string(AdTypeName(type))},
                     {"sdk", sdkName},
                     {"placement", placement}}});
}
