// The shipped gameplay scene's dialogs when they meet: the one on top covers the HUD and takes
// every click, and the player can always answer it. All clicks go through the UI hit test at a
// widget's centre, as a mouse or a finger would.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "support/FreePlayScene.h"

using engine::GameObject;

namespace {

constexpr const char* kOffer = "Switching/CarOfferCanvas/CarPanelBase";
constexpr const char* kPause = "HUD/Pause";
constexpr const char* kAdBreak = "AdBreakCanvas/AdBrakepanel";
constexpr const char* kRateUs = "HUD/rateusPanel";
constexpr const char* kPauseButton = "HUD/PauseButton";

class HudDialogOrder : public ::testing::Test {
  protected:
    // Free play; `rateUsDone` leaves out the 50 s rate-us prompt.
    void Play(bool rateUsDone) {
        if (rateUsDone) PrefsManager::SetRateUs(1.0f);
        session.SetFps(20);  // long waits, fewer frames
        ASSERT_TRUE(testing_support::LoadFreePlay(session, 1));
        ASSERT_EQ(session.RunGameSeconds(3.5), "");  // past the start-up fade
    }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    engine::Vector2 Centre(const std::string& path) {
        return Object(path).GetComponent<engine::RectTransform>()->ScreenRect().center();
    }
    // The path of what a click at the widget's centre lands on.
    std::string HitAt(const std::string& path) {
        GameObject* hit = session.world().Service<engine::UiInput>().Raycast(Centre(path));
        return hit ? hit->Path() : "nothing";
    }
    bool LandsIn(const std::string& widget, const std::string& dialog) {
        const std::string hit = HitAt(widget);
        return hit == dialog || hit.rfind(dialog + "/", 0) == 0;
    }
    void Click(const std::string& path) {
        ASSERT_TRUE(LandsIn(path, path)) << path << " is covered by " << HitAt(path);
        session.world().Service<engine::UiInput>().TapAt(Centre(path));
        session.RunFrames(1);
    }

    // Closing the offer runs an advert break first.
    void CloseOffer() {
        Click(std::string(kOffer) + "/CloseButton");
        EXPECT_FALSE(Shown(kOffer));
        EXPECT_TRUE(Shown(kAdBreak));
        session.RunRealSeconds(1.1);
        EXPECT_FALSE(Shown(kAdBreak));
    }

    app::HeadlessSession session;
};

TEST_F(HudDialogOrder, EveryDialogCoversTheHudAndTakesItsClicks) {
    Play(true);
    const char* dialogs[] = {"HUD/ObjectivePannel", "HUD/OutOfFuel", kRateUs, "HUD/CarPanel",
                             "HUD/MissIonPanel",    kPause,          kOffer,  kAdBreak};
    const char* hudWidgets[] = {kPauseButton, "HUD/CarPanelButton", "HUD/TpsControle/Jump",
                                "HUD/TpsControle/Throw", "HUD/TpsControle/Joystick"};
    for (const char* dialog : dialogs) {
        Object(dialog).SetActive(true);
        for (const char* widget : hudWidgets)
            EXPECT_TRUE(LandsIn(widget, dialog))
                << dialog << " leaves " << widget << " clickable: " << HitAt(widget);
        Object(dialog).SetActive(false);
    }
}

TEST_F(HudDialogOrder, WhileTheOfferIsUpThePauseButtonIsCoveredAndTheOfferAnswers) {
    Play(true);
    ASSERT_EQ(session.RunGameSeconds(90.0 - 3.5 + 0.2), "");
    ASSERT_TRUE(Shown(kOffer));
    EXPECT_TRUE(LandsIn(kPauseButton, kOffer)) << HitAt(kPauseButton);
    CloseOffer();
    EXPECT_FALSE(Shown(kPause));
    Click(kPauseButton);
    session.RunRealSeconds(1.1);
    EXPECT_TRUE(Shown(kPause));
}

// The offer's timer runs on game time, and the pause's advert break lets a second of it pass:
// an offer that comes up then is taken back when the pause opens and comes again later.
TEST_F(HudDialogOrder, AnOfferDuringThePausesAdvertBreakMakesWayForThePause) {
    Play(true);
    ASSERT_EQ(session.RunGameSeconds(90.0 - 3.5 - 0.5), "");
    ASSERT_FALSE(Shown(kOffer));
    Click(kPauseButton);
    ASSERT_TRUE(Shown(kAdBreak));
    session.RunRealSeconds(0.7);
    ASSERT_TRUE(Shown(kOffer)) << "the offer came up during the advert break";
    EXPECT_TRUE(LandsIn(std::string(kOffer) + "/TakeButton", kAdBreak))
        << "the advert break lies over the offer";

    session.RunRealSeconds(0.5);
    EXPECT_FALSE(Shown(kAdBreak));
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FALSE(Shown(kOffer)) << "the pause took the offer back";
    EXPECT_TRUE(ZVK_GameManager::Instance->isAlreadyMissionOnInvoke) << "and armed it again";

    Click("HUD/Pause/Window/ResumeButton");
    EXPECT_FALSE(Shown(kPause));
    ASSERT_EQ(session.RunGameSeconds(89.0), "");
    EXPECT_FALSE(Shown(kOffer));
    ASSERT_EQ(session.RunGameSeconds(1.5), "");
    EXPECT_TRUE(Shown(kOffer)) << "the offer comes again a full delay later";
}

TEST_F(HudDialogOrder, TheOfferComesOverAnUnansweredRateUsAndBothCanBeAnswered) {
    Play(false);
    ASSERT_EQ(session.RunGameSeconds(50.0 - 3.5 + 0.2), "");
    ASSERT_TRUE(Shown(kRateUs));
    EXPECT_TRUE(LandsIn(kPauseButton, kRateUs)) << HitAt(kPauseButton);
    ASSERT_EQ(session.RunGameSeconds(40.0), "");
    ASSERT_TRUE(Shown(kOffer));
    const std::string later = std::string(kRateUs) + "/Window/LaterButton";
    EXPECT_TRUE(LandsIn(later, kOffer)) << HitAt(later);

    CloseOffer();
    Click(later);
    EXPECT_FALSE(Shown(kRateUs));
    EXPECT_TRUE(Shown("HUD/TpsControle"));
    EXPECT_TRUE(LandsIn(kPauseButton, kPauseButton));
}

}  // namespace
