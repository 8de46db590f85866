/*
 * Issues numbered review information and opens a dialog for the launch that brings the same number
 * back. A request fixes its outcome at once but finishes through the executor; a launch finishes
 * at once when refused, otherwise when a dialog button reaches CloseDialog. The button callbacks
 * hold copies of the launch, which share their state with the caller's handle.
 */
#include "packages/review/ReviewService.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "packages/overlay/OverlayBuilder.h"

namespace {

constexpr int kDialogSortingOrder = 95;

}  // namespace

ReviewService::ReviewService(engine::World& world) : WorldService(world) {}

ReviewService* ReviewService::Current() {
    engine::World* world = engine::World::Current();
    return world ? &world->Service<ReviewService>() : nullptr;
}

ReviewOperation ReviewService::RequestReviewFlow() {
    ++requests_;
    ReviewOperation request;
    const std::optional<std::string> error = requestError;
    // Numbers start at 1, which leaves 0 to mean that none is outstanding. A failed request uses
    // up no number and leaves the one issued before it valid.
    const int info = error ? 0 : nextInfo_++;
    // Only the latest number can launch: after two requests that gave 1 and 2, launching with 1 is
    // refused.
    if (!error) issuedInfo_ = info;
    world().executor().Post([request, info, error] { request.Finish(info, error.value_or("")); });
    return request;
}

ReviewOperation ReviewService::LaunchReviewFlow(int reviewInfo) {
    ReviewOperation launch;
    // Zero needs its own test, because it would otherwise match issuedInfo_ while nothing is
    // outstanding.
    if (reviewInfo == 0 || reviewInfo != issuedInfo_) {
        launch.Finish(0, "the review information is not the one last issued");
        return launch;
    }
    issuedInfo_ = 0;  // each piece of review information launches once
    ++launches_;
    ShowDialog(launch);
    return launch;
}

void ReviewService::ShowDialog(const ReviewOperation& launch) {
    if (dialog_ && !dialog_->destroyed()) world().Destroy(*dialog_);
    engine::GameObject& root = OverlayBuilder::Canvas(world(), kDialogName, kDialogSortingOrder);
    dialog_ = &root;
    engine::GameObject& shade = OverlayBuilder::Panel(root, "Shade", {0.0f, 0.0f}, {0.0f, 0.0f},
                                                      {0.0f, 0.0f, 0.0f, 0.6f}, true);
    engine::GameObject& window = OverlayBuilder::Panel(shade, "Window", {0.0f, 0.0f},
                                                       {560.0f, 300.0f}, {0.96f, 0.96f, 0.96f});
    OverlayBuilder::Label(window, "Title", "Rate this game", {0.0f, 100.0f}, {520.0f, 50.0f}, 34)
        .color = {0.13f, 0.13f, 0.13f};
    OverlayBuilder::Label(window, "Message", "Tell others what you think of it.", {0.0f, 40.0f},
                          {520.0f, 40.0f}, 24)
        .color = {0.3f, 0.3f, 0.3f};
    OverlayBuilder::Button(window, "NotNowButton", "NOT NOW", {-130.0f, -80.0f}, {220.0f, 64.0f},
                           {0.55f, 0.55f, 0.55f}, [this, launch] { CloseDialog(launch, false); });
    OverlayBuilder::Button(window, "SubmitButton", "SUBMIT", {130.0f, -80.0f}, {220.0f, 64.0f},
                           {0.1f, 0.45f, 0.85f}, [this, launch] { CloseDialog(launch, true); });
    engine::Log::Info("in-app review: the review dialog is shown");
}

void ReviewService::CloseDialog(const ReviewOperation& launch, bool submit) {
    // A second click on a finished launch stops here, so a submission is counted once.
    if (launch.isDone()) return;
    if (submit) ++submitted_;
    engine::Log::Info(submit ? "in-app review: submitted" : "in-app review: not now");
    if (dialog_ && !dialog_->destroyed()) world().Destroy(*dialog_);
    dialog_ = nullptr;
    launch.Finish(0);
}
