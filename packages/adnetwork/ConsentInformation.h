#pragma once

#include <functional>
#include <optional>

#include "packages/adnetwork/AdError.h"

namespace adnet {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

// The user's consent to adverts, as the network's consent service keeps it. Update asks the
// service whether this user must be asked (the profile's `consent`); the answer comes on the
// network's thread. A decision taken in the form is kept in the preference store
// (kDecisionKey: 1 personalised adverts, 2 adverts without personal data), so it is asked once.
class ConsentInformation {
  public:
    static constexpr const char* kDecisionKey = "adnetwork.ConsentDecision";

    static void Update(std::function<void(std::optional<AdError>)> onUpdated);
    static ConsentStatus Status();
    static bool IsConsentFormAvailable();
    static bool CanRequestAds();
    // Forgets the decision (for a settings page).
    static void Reset();
};

}  // namespace adnet
