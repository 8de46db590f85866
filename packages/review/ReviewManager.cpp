/*
 * Forwards both review steps to the current world's service; without a world, each returns an
 * operation that is already done and carries an error, so callers need no null check.
 */
#include "packages/review/ReviewManager.h"

#include "packages/review/ReviewService.h"

ReviewOperation ReviewManager::RequestReviewFlow() {
    ReviewService* service = ReviewService::Current();
    if (service) return service->RequestReviewFlow();
    ReviewOperation failed;
    failed.Finish(0, "no review service");
    return failed;
}

ReviewOperation ReviewManager::LaunchReviewFlow(int reviewInfo) {
    ReviewService* service = ReviewService::Current();
    if (service) return service->LaunchReviewFlow(reviewInfo);
    ReviewOperation failed;
    failed.Finish(0, "no review service");
    return failed;
}
