// The shipped gameplay HUD against the small adverts: a banner sits at the top or bottom centre
// of the screen and takes no taps, so any control beneath it would be hidden yet still live.
// On foot, driving and with the mission widgets up, no shown control may reach under a banner,
// and the top widgets keep clear of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PrefsManager.h"
#include "packages/adnetwork/BannerView.h"
#include "support/FreePlayScene.h"

using engine::GameObject;
using engine::Rect;

namespace {

class HudBannerClearance : public ::testing::Test {
  protected:
    void SetUp() override {
        PrefsManager::SetRateUs(1.0f);
        ASSERT_TRUE(testing_support::LoadFreePlay(session));
    }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    Rect ScreenRectOf(const std::string& path) {
        return Object(path).GetComponent<engine::RectTransform>()->ScreenRect();
    }

    // Where a small banner is drawn: anchored at the top or bottom centre of the screen.
    static std::vector<Rect> Banners() {
        const adnet::AdSize size = adnet::AdSize::Banner();
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        const float x = (static_cast<float>(engine::Screen::width()) - w) * 0.5f;
        const float bottom = static_cast<float>(engine::Screen::height()) - h;
        return {{x, 0.0f, w, h}, {x, bottom, w, h}};
    }

    // Every shown button of the HUD clear of both banner places.
    void ExpectNoButtonUnderABanner(const std::string& when) {
        for (engine::Button* button : Object("HUD").GetComponentsInChildren<engine::Button>()) {
            const GameObject& widget = button->gameObject();
            const Rect rect = widget.GetComponent<engine::RectTransform>()->ScreenRect();
            for (const Rect& banner : Banners())
                EXPECT_FALSE(rect.Overlaps(banner)) << when << ": " << widget.Path();
        }
    }

    app::HeadlessSession session;
};

TEST_F(HudBannerClearance, NoShownButtonReachesUnderABanner) {
    ExpectNoButtonUnderABanner("on foot");
    EXPECT_FALSE(Object("HUD/controls/Ramp").activeInHierarchy()) << "ramps need a car";

    Object("HUD/controls").SetActive(true);
    Object("HUD/TpsControle").SetActive(false);
    ExpectNoButtonUnderABanner("driving");
    EXPECT_TRUE(Object("HUD/controls/Ramp").activeInHierarchy());
}

TEST_F(HudBannerClearance, MissionWidgetsSitBelowTheBannerAndApart) {
    Object("HUD/MissionTimer").SetActive(true);
    Object("HUD/MissionTimer/ExitMission").SetActive(true);
    Object("HUD/Checkpointbar").SetActive(true);
    const std::vector<std::string> top = {
        "HUD/CoinBar",        "HUD/Map",          "HUD/PauseButton",
        "HUD/CarPanelButton", "HUD/PhoneButton",  "HUD/Checkpointbar",
        "HUD/displayText",    "HUD/MissionTimer", "HUD/MissionTimer/ExitMission"};
    for (size_t i = 0; i < top.size(); ++i) {
        for (const Rect& banner : Banners())
            EXPECT_FALSE(ScreenRectOf(top[i]).Overlaps(banner)) << top[i] << " under a banner";
        for (size_t j = i + 1; j < top.size(); ++j) {
            if (top[j].rfind(top[i] + "/", 0) == 0) continue;  // a child sits on its parent
            EXPECT_FALSE(ScreenRectOf(top[i]).Overlaps(ScreenRectOf(top[j])))
                << top[i] << " overlaps " << top[j];
        }
    }
}

}  // namespace
