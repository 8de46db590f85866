#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/WorldService.h"
#include "packages/adnetwork/AdEventWorker.h"
#include "packages/adnetwork/AdFormat.h"
#include "packages/adnetwork/AdProfile.h"

namespace adnet {

class AdOverlay;
class FullScreenAd;

// One mediation adapter's state after initialisation.
struct AdapterStatus {
    bool ready = false;
    std::string description;
};
using InitializationStatus = std::map<std::string, AdapterStatus>;

// The simulated ad network of a world. Its profile decides whether a load fills, how long it
// takes and whether a show fails; scripts and tests override that per format. Answers and
// advert events are delivered from the network's own thread (AdEventWorker); what the network
// itself changes (an advert becoming ready, the overlay) happens on the main thread.
class AdNetwork : public engine::WorldService {
  public:
    explicit AdNetwork(engine::World& world);
    ~AdNetwork() override;

    // The current world's network (made on first use); null without a world.
    static AdNetwork* Current();

    void SetProfile(const AdProfile& profile);
    const AdProfile& profile() const { return profile_; }

    // --- script controls ---
    // From now on every load of `format` (every format when none) fills, or answers no fill.
    void SetFill(std::optional<AdFormat> format, bool fill);
    // The next show of `format` (of any format when none) fails to open.
    void FailNextShow(std::optional<AdFormat> format);
    void SetLatencyMs(int milliseconds);
    // The advert on screen: runs to its end and closes; runs to its end and stays; closes as
    // it stands. Each returns what is wrong (nothing on screen), or an empty string.
    std::string Finish();
    std::string Skip();
    std::string Close();

    // --- what the SDK offers ---
    // The completion (on the network's thread) lists the adapters and whether each is ready.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return initialized_; }
    // The consent service has answered; what it says is in ConsentInformation.
    bool consentKnown() const { return consentKnown_; }
    void SetConsentKnown() { consentKnown_ = true; }
    // Whether this user must be asked for consent (the profile's `consent`).
    void SetConsentRequired(bool required) { profile_.consentRequired = required; }

    // The full-screen advert on screen, if any.
    FullScreenAd* showing() const { return showing_.get(); }
    AdOverlay* overlay() const { return overlay_.get(); }

    // --- for the network's own adverts ---
    // `onMain` runs on the main thread when due (at the start of a frame), then `onWorker` on
    // the network's thread during that frame. Either may be empty.
    void Schedule(int64_t delayMicros, std::function<void()> onMain,
                  std::function<void()> onWorker);
    bool DecideFill(AdFormat format);
    bool DecideShowFails(AdFormat format);
    int64_t LoadDelayMicros() const { return int64_t{profile_.latencyMs} * 1000; }
    bool Reachable() const;
    void Present(std::shared_ptr<FullScreenAd> ad);
    void Dismiss();  // the overlay's close button

    void BeginFrame() override;
    void EndFrame() override;

  private:
    struct Pending {
        int64_t dueMicros;
        uint64_t order;
        std::function<void()> onMain;
        std::function<void()> onWorker;
    };
    int64_t Now() const;
    void RunOutCountdown();

    AdProfile profile_;
    engine::Random random_;
    std::optional<bool> fill_[kAdFormatCount];
    std::optional<bool> fillAll_;
    int failNext_[kAdFormatCount] = {};
    int failNextAny_ = 0;
    bool initialized_ = false;
    bool consentKnown_ = false;
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    std::shared_ptr<FullScreenAd> showing_;
    std::unique_ptr<AdOverlay> overlay_;
    AdEventWorker worker_;
};

}  // namespace adnet
