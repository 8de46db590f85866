// The shipped screens at window sizes from 720p to 4K and at the player's UI sizes: every
// button a player can reach is drawn where a tap at its middle lands on it, texts grow with
// the screen, and the settings window (with the UI size row itself) stays on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/UiDrawOrder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiScale.h"

using engine::GameObject;
using engine::Rect;

namespace {

struct Screen {
    int width, height;
};
// Four of the sizes are exactly 16:9. 1366x768 is slightly wider, so the width and height ratios
// differ there and the smaller one has to win.
constexpr Screen kScreens[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {1366, 768}};
constexpr float kPlayerScales[] = {0.75f, 1.0f, 1.5f};

// Each test gets a new session, so the scene, screen size and UI scale set in one do not reach the
// next.
class UiScaling : public ::testing::Test {
  protected:
    // Writes the size straight into the device facts. The tests run no frame afterwards, so
    // positions have to be worked out from the current facts when they are asked for.
    void Resize(Screen screen) {
        auto& facts = session.world().Service<engine::Device>().facts();
        facts.screenWidth = screen.width;
        facts.screenHeight = screen.height;
    }

    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // Each drawn face of a reachable button, tapped at its middle, hits that button; returns
    // how many were checked.
    int ExpectTapsLandOnWhatIsDrawn(const std::string& when) {
        const auto& input = session.world().Service<engine::UiInput>();
        int checked = 0;
        for (const engine::UiDrawItem& item : engine::UiDrawOrder::Collect(session.world())) {
            // The button is looked up on the drawn object itself, so a separate label is skipped.
            // The hit below searches the parents too, because the ray may land on a child drawn
            // over the button's face.
            const auto* button = item.component->GetComponent<engine::Button>();
            if (!button || !input.Reachable(*button)) continue;
            const GameObject* hit = input.Raycast(item.screenRect.center());
            const auto* pressed = hit ? hit->GetComponentInParent<engine::Button>() : nullptr;
            EXPECT_EQ(pressed, button) << when << ": " << button->gameObject().Path();
            ++checked;
        }
        // Callers require a minimum count, since a screen with no reachable buttons would
        // otherwise pass without checking anything.
        return checked;
    }

    app::HeadlessSession session;
};

TEST_F(UiScaling, MainMenuTapsLandOnTheDrawnButtonsAtEverySize) {
    ASSERT_TRUE(session.LoadScene("ZVK_MainMenu"));
    session.RunFrames(2);
    // The empty name is the pass over the plain menu. The second pass opens the settings panel,
    // which then stays open for every size.
    for (const char* panel : {"", "MenuCanvas/SettingsPanel"}) {
        if (*panel) Object(panel).SetActive(true);
        for (const Screen screen : kScreens) {
            for (const float player : kPlayerScales) {
                Resize(screen);
                session.world().Service<engine::UiScale>().Set(player);
                const std::string when = std::to_string(screen.width) + "x" +
                                         std::to_string(screen.height) + " at " +
                                         std::to_string(player) + (*panel ? " in settings" : "");
                // At least four buttons must have been checked at each combination.
                EXPECT_GT(ExpectTapsLandOnWhatIsDrawn(when), 3) << when;
            }
        }
    }
}

TEST_F(UiScaling, TheHudsButtonsLandAtEverySize) {
    ASSERT_TRUE(session.LoadScene("ZVK_GamePlay"))
        << ::testing::PrintToString(session.loadErrors());
    session.RunFrames(2);
    for (const Screen screen : kScreens) {
        Resize(screen);
        // Runs at the session's own UI scale; the player's sizes are not varied for this scene.
        EXPECT_GT(ExpectTapsLandOnWhatIsDrawn(std::to_string(screen.width) + " wide"), 3);
    }
}

TEST_F(UiScaling, TextGrowsWithTheScreenAndTheSettingsWindowStaysOnIt) {
    ASSERT_TRUE(session.LoadScene("ZVK_MainMenu"));
    Object("MenuCanvas/SettingsPanel").SetActive(true);
    session.RunFrames(1);
    const GameObject& title = Object("MenuCanvas/SettingsPanel/Window/Title");
    auto& scale = session.world().Service<engine::UiScale>();
    for (const Screen screen : kScreens) {
        Resize(screen);
        scale.Set(1.0f);
        const float designed = engine::RectTransform::ScaleAt(title);
        // The design size is 1280x720 and the smaller ratio counts. At 3840x2160 both are 3; at
        // 1366x768 they are about 1.0672 and 1.0667, so the height decides.
        EXPECT_NEAR(designed, std::min(screen.width / 1280.0f, screen.height / 720.0f), 1e-3f);
        scale.Set(0.75f);
        EXPECT_NEAR(engine::RectTransform::ScaleAt(title), designed * 0.75f, 1e-3f);
        scale.Set(1.5f);
        // At 1.5 the test asks just for growth, not for exactly one and a half times, so a limited
        // enlargement also passes.
        EXPECT_GT(engine::RectTransform::ScaleAt(title), designed);
        // The bounds are checked while the scale is still 1.5, the largest allowed, where the
        // window is most likely to run over the edge.
        for (const char* part : {"Window", "Window/UiScale/Slider", "Window/Back"}) {
            const Rect r = Object(std::string("MenuCanvas/SettingsPanel/") + part)
                               .GetComponent<engine::RectTransform>()
                               ->ScreenRect();
            EXPECT_TRUE(r.xMin() >= 0.0f && r.yMin() >= 0.0f && r.xMax() <= screen.width &&
                        r.yMax() <= screen.height)
                << part << " off the " << screen.width << "x" << screen.height << " screen";
        }
    }
}

TEST_F(UiScaling, TheUiSizeIsKeptInThePreferencesWithinItsRange) {
    auto& scale = session.world().Service<engine::UiScale>();
    scale.Set(9.0f);
    EXPECT_FLOAT_EQ(scale.factor(), engine::UiScale::kMax);
    // The limited value is what gets stored: 9 is cut to 1.5 before it is saved.
    EXPECT_FLOAT_EQ(session.prefs().GetFloat(engine::UiScale::kPreferenceKey), 1.5f);
    scale.Set(0.1f);
    EXPECT_FLOAT_EQ(scale.factor(), engine::UiScale::kMin);
    // Bypasses Set and builds a second UiScale, which shows that the stored 1.25 is picked up on
    // construction.
    session.prefs().SetFloat(engine::UiScale::kPreferenceKey, 1.25f);
    EXPECT_FLOAT_EQ(engine::UiScale(session.world()).factor(), 1.25f) << "read when it starts";
}

}  // namespace
