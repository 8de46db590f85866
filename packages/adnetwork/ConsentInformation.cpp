/*
 * Works out whether adverts may be requested, from the network's flag that consent is known, the
 * stored decision and the profile. A successful Update sets the flag; until then the status is
 * Unknown and CanRequestAds says no. Reset clears the decision but not the flag.
 */
#include "packages/adnetwork/ConsentInformation.h"

#include "engine/prefs/Prefs.h"
#include "packages/adnetwork/AdNetwork.h"

namespace adnet {

void ConsentInformation::Update(std::function<void(std::optional<AdError>)> onUpdated) {
    AdNetwork* network = AdNetwork::Current();
    if (!network) return;
    std::optional<AdError> error;
    if (!network->Reachable())
        error = AdError{AdError::NetworkError, "the consent service is not reachable"};
    network->Schedule(
        network->LoadDelayMicros(),
        [network, error] {
            // A failed update leaves the flag alone, so an earlier success still counts.
            if (!error) network->SetConsentKnown();
        },
        [onUpdated = std::move(onUpdated), error] {
            if (onUpdated) onUpdated(error);
        });
}

ConsentStatus ConsentInformation::Status() {
    AdNetwork* network = AdNetwork::Current();
    if (!network || !network->consentKnown()) return ConsentStatus::Unknown;
    // Any stored decision counts, including adverts without personal data, and it outranks the
    // profile.
    if (engine::Prefs::GetInt(kDecisionKey, 0) != 0) return ConsentStatus::Obtained;
    return network->profile().consentRequired ? ConsentStatus::Required
                                              : ConsentStatus::NotRequired;
}

bool ConsentInformation::IsConsentFormAvailable() {
    AdNetwork* network = AdNetwork::Current();
    return network && network->consentKnown() && network->profile().consentRequired;
}

bool ConsentInformation::CanRequestAds() {
    const ConsentStatus status = Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void ConsentInformation::Reset() {
    engine::Prefs::SetInt(kDecisionKey, 0);
}

}  // namespace adnet
