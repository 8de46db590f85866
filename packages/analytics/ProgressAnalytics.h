#pragma once

#include <string>

#include "packages/analytics/AdAction.h"
#include "packages/analytics/AdType.h"
#include "packages/analytics/ProgressionStatus.h"

// The progress-analytics service: started once per launch (per world), then progression events (a
// mission or level starting, completing, failing) and advert events. Like the service it
// stands in for, it refuses events until it is started and names with characters outside
// letters, digits, '_', '-' and '.', each with a warning. Events go to the world's AnalyticsLog
// under the service name "progress".
class ProgressAnalytics {
  public:
    static constexpr const char* kService = "progress";

    static void Initialize();
    static bool IsInitialized();

    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                    int score);
    static void NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                           const std::string& placement);
};
