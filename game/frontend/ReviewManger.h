#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"
#include "packages/review/ReviewManager.h"

// Asks the in-app review service for its dialog once, when its object first becomes active.
class ReviewManger : public engine::Component {
  public:
    int count = 0;

    void Start() override;
    engine::Routine RequestReviews();

  private:
    std::optional<ReviewManager> _reviewManager;
    std::optional<int> _playReviewInfo;
};
