#pragma once

#include "packages/review/ReviewOperation.h"

// The in-app review client the game holds: ask for a review flow, then launch it with the
// information the request returned. Each call goes to the current world's ReviewService.
class ReviewManager {
  public:
    ReviewOperation RequestReviewFlow();
    ReviewOperation LaunchReviewFlow(int reviewInfo);
};
