/*
 * Takes a simulated full-screen advert from load to reward. Load settles the result at once and
 * delivers either an advert or an error after the load delay. Show uses the advert up, then hands
 * it to the network to present or reports a failure. Events and the reward callback go out through
 * the network's Schedule.
 */
#include "packages/adnetwork/FullScreenAd.h"

#include <utility>

#include "packages/adnetwork/AdNetwork.h"

namespace adnet {

namespace {

// Args is deduced from the handler and from the arguments, so the types must match exactly. An
// event nobody has set is skipped.
template <class... Args>
void Raise(const std::function<void(Args...)>& handler, Args... args) {
    if (handler) handler(args...);
}

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId)
    : format_(format), unitId_(std::move(unitId)) {}

void FullScreenAd::Load(AdFormat format, const std::string& unitId, const AdRequest&,
                        LoadCallback callback) {
    AdNetwork* network = AdNetwork::Current();
    if (!network) return;
    std::optional<AdError> error;
    if (unitId.empty())
        error = AdError{AdError::InvalidRequest, "the request has no ad unit id"};
    else if (!network->initialized())
        error = AdError{AdError::Internal, "the network is not initialised"};
    else if (!network->Reachable())
        error = AdError{AdError::NetworkError, "the network is not reachable"};
    else if (!network->DecideFill(format))
        error = AdError{AdError::NoFill, "no fill"};
    std::shared_ptr<FullScreenAd> ad;
    if (!error) ad = std::make_shared<FullScreenAd>(format, unitId);
    network->Schedule(network->LoadDelayMicros(), {},
                      [callback = std::move(callback), ad, error] { callback(ad, error); });
}

std::string FullScreenAd::GetResponseInfo() const {
    return "{ \"adapter\": \"MobileAds\", \"format\": \"" + std::string(AdFormatName(format_)) +
           "\", \"unit\": \"" + unitId_ + "\" }";
}

void FullScreenAd::Show(std::function<void(Reward)> onEarned) {
    AdNetwork* network = AdNetwork::Current();
    // A second Show, or one after Destroy, does nothing and raises no event.
    if (!network || !CanShowAd()) return;
    // Marked before the outcome is known, so a failed show uses the advert up too and a new one
    // must be loaded.
    shown_ = true;
    onEarned_ = std::move(onEarned);
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    // The chance of failure is only asked for when the screen is free.
    if (network->showing() || network->DecideShowFails(format_)) {
        const char* why = network->showing() ? "another advert is on screen"
                                             : "the advert could not be presented";
        network->Schedule(0, {}, [self, why] {
            Raise(self->OnAdFullScreenContentFailed, AdError{AdError::ShowFailed, why});
        });
        return;
    }
    network->Present(self);
    network->Schedule(0, {}, [self] {
        Raise(self->OnAdFullScreenContentOpened);
        Raise(self->OnAdImpressionRecorded);
        Raise(self->OnAdPaid, AdValue{15000, "USD"});
    });
}

void FullScreenAd::EarnReward() {
    if (earned_ || !IsRewarded(format_)) return;
    // Set before anything is scheduled, so repeated calls give the reward once at most.
    earned_ = true;
    AdNetwork* network = AdNetwork::Current();
    if (!network) return;
    // Holding the advert here keeps its callback alive until the reward is delivered.
    network->Schedule(0, {}, [self = shared_from_this()] {
        if (self->onEarned_) self->onEarned_(Reward{});
    });
}

}  // namespace adnet
