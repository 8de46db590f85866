#pragma once

#include <optional>
#include <string>

#include "engine/core/WorldService.h"
#include "packages/review/ReviewOperation.h"

namespace engine {
class GameObject;
}

// The platform side of the in-app review: a flow request answers at the next frame with
// review information (or with the error set in `requestError`); launching with it puts the
// review dialog over the game, and the launch is done when the player closes it (submit or
// not now). Headless runs build the same dialog, so scripts click it, and count what it did.
class ReviewService : public engine::WorldService {
  public:
    static constexpr const char* kDialogName = "ReviewDialog";

    explicit ReviewService(engine::World& world);

    std::optional<std::string> requestError;  // the next requests fail with this

    ReviewOperation RequestReviewFlow();
    ReviewOperation LaunchReviewFlow(int reviewInfo);

    int requests() const { return requests_; }
    int launches() const { return launches_; }
    int submitted() const { return submitted_; }

    static ReviewService* Current();

  private:
    void ShowDialog(const ReviewOperation& launch);
    void CloseDialog(const ReviewOperation& launch, bool submit);

    int requests_ = 0;
    int launches_ = 0;
    int submitted_ = 0;
    int nextInfo_ = 1;
    int issuedInfo_ = 0;
    engine::GameObject* dialog_ = nullptr;
};
