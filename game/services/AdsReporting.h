#pragma once

#include <string>

namespace ZVK_Mediation {

// Where the ads manager's advert log vocabulary, its analytics advert events and its short
// notices go. The analytics and notice services plug in their own (Set); until then log
// events and lines go to the platform log behind the ads log switch (ZVK_Admob::Logs), the
// analytics events nowhere, and a notice to the platform log. Called from the network's
// thread as well as the main thread: implementations must be thread-safe.
class AdsReporting {
  public:
    enum class AdKind { Interstitial, RewardedVideo };

    virtual ~AdsReporting() = default;
    // A value of the advert event vocabulary, by its member name ("ZVK_Initializing").
    virtual void LogEvent(const char* member);
    // A free log line.
    virtual void LogLine(const std::string& text);
    // A log line with the vocabulary's prefix.
    virtual void PrefixedLine(const std::string& text);
    // The analytics advert event "show".
    virtual void AdvertShown(AdKind kind, const char* sdk, const char* placement);
    // A short on-screen notice.
    virtual void Notice(const std::string& text);

    static AdsReporting& Current();
    // Not owned; null puts the built-in one back.
    static void Set(AdsReporting* reporting);
};

}  // namespace ZVK_Mediation
