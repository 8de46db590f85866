/*
 * Builds the advert's widgets under one root object and keeps a countdown in real seconds. Tick
 * and RunOut lower the remaining time and Refresh rewrites the labels from it; granting the reward
 * is left to the network, which acts on Tick's result or after RunOut. Destroying the overlay
 * removes the whole widget tree.
 */
#include "packages/adnetwork/AdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/adnetwork/AdNetwork.h"
#include "packages/adnetwork/AdWidgets.h"

namespace adnet {

namespace {

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded advert";
        case AdFormat::AppOpen:
            return "Welcome back";
        default:
            return "Advert";
    }
}

}  // namespace

AdOverlay::AdOverlay(engine::World& world, AdFormat format, float seconds)
    : format_(format), remaining_(seconds) {
    root_ = &AdWidgets::Root(world, "AdOverlay", AdWidgets::kFullScreenOrder);
    // The backdrop takes every click meant for the game beneath.
    engine::GameObject& backdrop = AdWidgets::Fill(*root_, "Backdrop", {0.05f, 0.06f, 0.1f, 1.0f});
    engine::GameObject& picture =
        AdWidgets::Box(backdrop, "Picture", {0, 20}, {760, 420}, {0.16f, 0.42f, 0.75f, 1.0f});
    AdWidgets::Label(picture, "Title", {0, 120}, {720, 70}, Title(format), 54);
    AdWidgets::Label(picture, "Product", {0, 20}, {720, 60}, "Houndtown Ads - sample advert", 30);
    rewardNote_ = &AdWidgets::Label(picture, "Reward", {0, -110}, {720, 50}, "", 28);
    countdown_ = &AdWidgets::Label(*root_, "Countdown", {-560, 310}, {200, 60}, "", 34);
    engine::Button& close = AdWidgets::MakeButton(*root_, "Close", {575, 310}, {90, 60}, "X",
                                                  {0.85f, 0.85f, 0.85f, 1.0f});
    // The button works before the countdown ends, and Dismiss grants no reward by itself. The
    // lambda captures nothing, since Dismiss destroys this overlay during the click.
    close.onClick.AddListener([] {
        if (AdNetwork* network = AdNetwork::Current()) network->Dismiss();
    });
    // Fills the labels created empty above, so it must come after both exist.
    Refresh();
}

AdOverlay::~AdOverlay() {
    // The root may have been destroyed separately, so it is checked before use.
    if (root_ && !root_->destroyed()) root_->world().Destroy(*root_);
}

// Returns true only on the tick that reaches the end: with 0.01 s left, a 0.016 s tick clamps to 0
// and returns true, and the next returns false.
bool AdOverlay::Tick(float realSeconds) {
    if (finished()) return false;
    remaining_ -= realSeconds;
    if (remaining_ <= 0.0f) remaining_ = 0.0f;
    Refresh();
    return finished();
}

// Reports nothing to the caller, unlike Tick, so the caller has to grant the reward.
void AdOverlay::RunOut() {
    remaining_ = 0.0f;
    Refresh();
}

void AdOverlay::Refresh() {
    // Rounds up, so 4.2 s left reads "5 s" and the last fraction of a second still reads "1 s".
    const int seconds = static_cast<int>(std::ceil(remaining_));
    countdown_->text = finished() ? "" : std::to_string(seconds) + " s";
    // Formats without a reward keep the empty note they were built with.
    if (!IsRewarded(format_)) return;
    rewardNote_->text =
        finished() ? "Reward earned - close to collect" : "Watch to the end for your reward";
}

}  // namespace adnet
