/*
 * Runs the review exchange as one coroutine that Start launches: request a flow, wait for it,
 * launch the dialog with the info received, and wait again.
 */
#include "game/frontend/ReviewManger.h"

#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"

void ReviewManger::Start() {
    StartCoroutine(RequestReviews());
}

engine::Routine ReviewManger::RequestReviews() {
    // Kept in a member because both operations are started from it on either side of a wait.
    _reviewManager.emplace();
    const ReviewOperation request = _reviewManager->RequestReviewFlow();
    // Named awaiters: g++ 12 destroys a temporary one holding a capturing lambda twice.
    const engine::WaitUntil requestDone{[request] { return request.isDone(); }};
    co_await requestDone;
    // A failed request ends here, before GetResult is asked for info that the request did not
    // deliver.
    if (!request.Error().empty()) {
        engine::Log::Warning("in-app review request failed: " + request.Error());
        co_return;
    }
    _playReviewInfo = request.GetResult();
    const ReviewOperation launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    const engine::WaitUntil launchDone{[launch] { return launch.isDone(); }};
    co_await launchDone;
    _playReviewInfo.reset();
}

HT_REFLECT(ReviewManger, engine::Component) {
    type.Field("count", &ReviewManger::count);
}
