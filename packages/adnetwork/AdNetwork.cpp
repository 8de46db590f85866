/*
 * Keeps a timed queue of answers and events and the one advert on screen. Schedule adds entries;
 * BeginFrame advances the overlay, runs the main-thread half of whatever is due and hands the
 * other half to the worker, and EndFrame waits for that worker. Present and Dismiss open and close
 * the overlay, and the script controls go through the same paths.
 */
#include "packages/adnetwork/AdNetwork.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "packages/adnetwork/AdOverlay.h"
#include "packages/adnetwork/FullScreenAd.h"

namespace adnet {

// profile_ is declared before random_, so its seed is ready when random_ is built.
AdNetwork::AdNetwork(engine::World& world) : engine::WorldService(world), random_(profile_.seed) {}

AdNetwork::~AdNetwork() {
    overlay_.reset();
    // Lets events already handed over finish while the network's members still exist.
    worker_.Wait();
}

AdNetwork* AdNetwork::Current() {
    engine::World* world = engine::World::Current();
    return world ? &world->Service<AdNetwork>() : nullptr;
}

void AdNetwork::SetProfile(const AdProfile& profile) {
    profile_ = profile;
    // Reseeding makes the same profile repeat the same sequence of random decisions.
    random_.Seed(profile.seed);
}

void AdNetwork::SetFill(std::optional<AdFormat> format, bool fill) {
    if (!format) {
        // A setting for every format clears the individual ones, which would otherwise win in
        // DecideFill. A later call for one format overrides it again.
        for (auto& each : fill_) each.reset();
        fillAll_ = fill;
        return;
    }
    fill_[static_cast<int>(*format)] = fill;
}

void AdNetwork::FailNextShow(std::optional<AdFormat> format) {
    // Requests add up: two calls fail two shows.
    if (format)
        ++failNext_[static_cast<int>(*format)];
    else
        ++failNextAny_;
}

void AdNetwork::SetLatencyMs(int milliseconds) {
    profile_.latencyMs = std::max(0, milliseconds);
}

std::string AdNetwork::Finish() {
    if (!showing_) return "no advert is on screen";
    RunOutCountdown();
    Dismiss();
    return "";
}

std::string AdNetwork::Skip() {
    if (!showing_) return "no advert is on screen";
    RunOutCountdown();
    return "";
}

std::string AdNetwork::Close() {
    if (!showing_) return "no advert is on screen";
    Dismiss();
    return "";
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // initialized_ is set on the main thread before the completion runs on the worker, so the
    // callback already sees it as true.
    Schedule(
        LoadDelayMicros(), [this] { initialized_ = true; },
        [onComplete = std::move(onComplete)] {
            const InitializationStatus status = {
                {"com.houndtown.ads.MobileAds", {true, "Ready"}},
                {"com.houndtown.ads.mediation.SampleNetwork", {false, "Timeout"}},
            };
            if (onComplete) onComplete(status);
        });
}

void AdNetwork::Schedule(int64_t delayMicros, std::function<void()> onMain,
                         std::function<void()> onWorker) {
    pending_.push_back({Now() + std::max<int64_t>(0, delayMicros), nextOrder_++, std::move(onMain),
                        std::move(onWorker)});
}

// The format's own setting wins, then the general one, then chance. A scripted answer draws no
// random number.
bool AdNetwork::DecideFill(AdFormat format) {
    if (const auto& scripted = fill_[static_cast<int>(format)]) return *scripted;
    if (fillAll_) return *fillAll_;
    return random_.Chance(static_cast<float>(profile_.fillRate));
}

// Each call uses up at most one requested failure, the format's own before the general one. With
// one of each pending, two shows of that format fail, and the third is left to chance.
bool AdNetwork::DecideShowFails(AdFormat format) {
    int& forFormat = failNext_[static_cast<int>(format)];
    if (forFormat > 0) return --forFormat, true;
    if (failNextAny_ > 0) return --failNextAny_, true;
    return random_.Chance(static_cast<float>(profile_.showFailRate));
}

bool AdNetwork::Reachable() const {
    return engine::Device::Facts().internetReachable;
}

void AdNetwork::Present(std::shared_ptr<FullScreenAd> ad) {
    overlay_ = std::make_unique<AdOverlay>(world(), ad->format(), profile_.adSeconds);
    showing_ = std::move(ad);
    // An overlay that starts out finished never gets true from Tick, so its reward has to be
    // granted here.
    if (overlay_->finished()) showing_->EarnReward();
}

void AdNetwork::Dismiss() {
    if (!showing_) return;
    // The state is cleared before the close event is queued, so a second Dismiss returns early.
    // The lambda's copy of the pointer keeps the advert alive until its handler has run on the
    // worker.
    std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    overlay_.reset();
    Schedule(0, {}, [ad] {
        if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
    });
}

void AdNetwork::RunOutCountdown() {
    // An advert that already ran to its end has earned its reward, so this test prevents a second
    // one.
    if (!overlay_ || overlay_->finished()) return;
    overlay_->RunOut();
    showing_->EarnReward();
}

int64_t AdNetwork::Now() const {
    return world().time().realMicros;
}

void AdNetwork::BeginFrame() {
    // Uses unscaled time, so the countdown goes on while the game is paused. Tick reports the end
    // once, which grants the reward once.
    if (overlay_ && showing_ &&
        overlay_->Tick(static_cast<float>(world().time().unscaledDeltaMicros) * 1e-6f))
        showing_->EarnReward();
    // Due entries in the order they were scheduled; what they schedule waits for a later frame.
    const int64_t now = Now();
    std::vector<Pending> due;
    // Entries not yet due move to the front and stay; the rest are moved out before any callback
    // runs, so an onMain that calls Schedule cannot disturb the loop.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.dueMicros > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    // Earlier due times go first and the scheduling number breaks ties: entries 0, 1 and 2 due at
    // 500, 300 and 500 run as 1, 0, 2.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueMicros != b.dueMicros ? a.dueMicros < b.dueMicros : a.order < b.order;
    });
    std::vector<std::function<void()>> batch;
    for (Pending& entry : due) {
        if (entry.onMain) entry.onMain();
        if (entry.onWorker) batch.push_back(std::move(entry.onWorker));
    }
    // Every onMain of this frame has run by now, so worker events see the finished main-thread
    // changes.
    worker_.Deliver(std::move(batch));
}

void AdNetwork::EndFrame() {
    worker_.Wait();
}

}  // namespace adnet
