#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "packages/adnetwork/AdError.h"
#include "packages/adnetwork/AdFormat.h"

namespace adnet {

// Targeting of a request; the simulated network ignores it.
struct AdRequest {};

// An interstitial, rewarded, rewarded-interstitial or app-open advert. Load one with
// `FullScreenAd::Load`; the answer comes on the network's thread. Its events also arrive there,
// in the order a real network sends them: opened, impression, paid, (clicked), then closed, or
// failed instead of all of them. A rewarded format calls the earned-reward callback given to
// Show when the advert has run to its end, before it closes.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    FullScreenAd(AdFormat format, std::string unitId);

    static void Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                     LoadCallback callback);

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    std::string GetResponseInfo() const;
    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show(std::function<void(Reward)> onEarned = {});
    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

    // Events; set them on the main thread before showing.
    std::function<void(AdValue)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(AdError)> OnAdFullScreenContentFailed;

    // --- for the network ---
    void EarnReward();
    bool rewardEarned() const { return earned_; }

  private:
    AdFormat format_;
    std::string unitId_;
    bool shown_ = false;
    bool destroyed_ = false;
    bool earned_ = false;
    std::function<void(Reward)> onEarned_;
};

}  // namespace adnet
