/*
 * Runs headless sessions against the rating panel, the review request, the slower rate-us prompt
 * and the toast notice. RatingRig loads a small scene, runs a frame and then switches the panel
 * on; the tests drive components through session.Call, where an empty string means the call
 * worked. Results are read from object states, stored preferences, the log and the services. The
 * time scale is static and outlives a rig, so the destructor puts it back to 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefsManager.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/review/ReviewService.h"
#include "packages/toast/Toast.h"

namespace {

// The rating panel outside the gameplay scene (no HUD manager), with its stars, hint and the
// review request object.
constexpr const char* kScene = R"({"objects": [
  {"name": "Panel", "active": false, "components": [{"type": "ReviewHandling", "fields": {
     "Hand": {"ref": "Panel/Hand"}, "ReviewPannel": {"ref": "Panel"},
     "ReviewObject": {"ref": "Review"},
     "AllStars": [{"ref": "Panel/S1"}, {"ref": "Panel/S2"}, {"ref": "Panel/S3"},
                  {"ref": "Panel/S4"}, {"ref": "Panel/S5"}]}}],
   "children": [{"name": "Hand", "components": []},
     {"name": "S1", "active": false, "components": []}, {"name": "S2", "active": false, "components": []},
     {"name": "S3", "active": false, "components": []}, {"name": "S4", "active": false, "components": []},
     {"name": "S5", "active": false, "components": []}]},
  {"name": "Review", "active": false, "components": [{"type": "ReviewManger"}]},
  {"name": "Holder", "components": [{"type": "rateUsManager", "fields": {"rateUsObject": {"ref": "Holder/Prompt"}}}],
   "children": [{"name": "Prompt", "active": false, "components": []}]}
]})";

struct RatingRig {
    app::HeadlessSession session;
    RatingRig() {
        EXPECT_TRUE(session.LoadSceneText(kScene, "rating.json"));
        session.RunFrames(1);
        // The scene keeps the panel inactive so that its activation happens here, after the first
        // frame. The first test finds game time stopped right after this.
        session.FindObject("Panel")->SetActive(true);
    }
    ~RatingRig() { engine::Time::SetTimeScale(1.0f); }
    bool Active(const std::string& path) { return session.FindObject(path)->activeSelf(); }
    int StarsShown() {
        int shown = 0;
        // Each active star adds 1, since a bool converts to an int: with S1 to S3 active the sum
        // is 3.
        for (int i = 1; i <= 5; ++i) shown += Active("Panel/S" + std::to_string(i));
        return shown;
    }
    ReviewService& review() { return session.world().Service<ReviewService>(); }
};

}  // namespace

TEST(RatingTest, AnyRatingIsKeptAndOnlyGoodOnesOpenTheReviewDialog) {
    for (int stars : {2, 3, 5}) {
        SCOPED_TRACE(stars);
        RatingRig rig;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        // FillStars takes a fraction of five stars, so 2, 3 and 5 stars are passed as 0.4, 0.6 and
        // 1.0.
        EXPECT_EQ(rig.session.Call("Panel", "ReviewHandling.FillStars", stars * 0.2f), "");
        EXPECT_EQ(rig.StarsShown(), stars);
        // The status reads 5 for two stars as well as for five, so it records that a rating was
        // made and not how good it was.
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::RateUsStatus, 0), 5);
        EXPECT_FLOAT_EQ(PrefsManager::GetRateUS(), 1.0f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(rig.Active("Panel/Hand"));
        rig.session.RunFrames(3);
        EXPECT_EQ(rig.Active("Review"), stars >= 3);
        EXPECT_EQ(rig.review().launches(), stars >= 3 ? 1 : 0);
        EXPECT_EQ(rig.session.FindObject(ReviewService::kDialogName) != nullptr, stars >= 3);
        EXPECT_TRUE(rig.Active("Panel"));
        // The panel closes with a delay: it is still open after the three frames above and gone
        // half a game second later.
        rig.session.RunGameSeconds(0.5);
        EXPECT_FALSE(rig.Active("Panel"));
    }
}

TEST(RatingTest, AFailedReviewRequestShowsNothingButTheRatingStays) {
    RatingRig rig;
    rig.review().requestError = "quota used up";
    EXPECT_EQ(rig.session.Call("Panel", "ReviewHandling.FillStars", 1.0f), "");
    rig.session.RunFrames(3);
    EXPECT_EQ(rig.review().requests(), 1);
    // The request is made once, but its error stops the flow before the launch, so no dialog
    // object appears.
    EXPECT_EQ(rig.review().launches(), 0);
    EXPECT_EQ(rig.session.FindObject(ReviewService::kDialogName), nullptr);
    EXPECT_TRUE(rig.session.log().Contains("quota used up"));
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::RateUsStatus, 0), 5);
}

TEST(RatingTest, TheStarNamesGoToTheEventAnalytics) {
    RatingRig rig;
    EXPECT_EQ(rig.session.Call("Panel", "ReviewHandling.starClick", std::string("rate_star_4")),
              "");
    const auto& events = rig.session.world().Service<AnalyticsLog>().recorded();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].service, "events");
    EXPECT_EQ(events[0].name, "rate_star_4");
}

TEST(RatingTest, TheRateUsHolderPromptsAtASlowerPaceOnlyUntilTheFirstRating) {
    RatingRig rig;
    EXPECT_EQ(rig.session.Call("Holder", "rateUsManager.activeRateUs"), "");
    EXPECT_TRUE(rig.Active("Holder/Prompt"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    // Hidden by hand, so that the last check can tell whether the second activeRateUs shows it
    // again. The LetterClick in between counts as the rating that ends the prompts.
    rig.session.FindObject("Holder/Prompt")->SetActive(false);
    EXPECT_EQ(rig.session.Call("Panel", "ReviewHandling.LetterClick"), "");
    EXPECT_EQ(rig.session.Call("Holder", "rateUsManager.activeRateUs"), "");
    EXPECT_FALSE(rig.Active("Holder/Prompt"));
}

TEST(ToastTest, ANoticeShowsForTwoSecondsAndANewOneReplacesIt) {
    app::HeadlessSession session;
    Toast& toast = session.world().Service<Toast>();
    Toast::Show(" Ads Not Available ");
    session.RunRealSeconds(1.5);
    EXPECT_TRUE(toast.visible());
    Toast::Show("Second");
    session.RunRealSeconds(1.5);
    // By now 3.0 s have passed since the first notice but only 1.5 s since the second, so a
    // visible toast proves that the second one started its own two seconds.
    EXPECT_TRUE(toast.visible());
    // This makes 1.5 + 0.6 = 2.1 s for the second notice, just past its two seconds.
    session.RunRealSeconds(0.6);
    EXPECT_FALSE(toast.visible());
    EXPECT_EQ(toast.shown(), (std::vector<std::string>{" Ads Not Available ", "Second"}));
}
