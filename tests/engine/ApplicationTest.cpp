/*
 * Calls the static device-facing functions and checks that they act on the fixture's world. Some
 * results are read back through the same classes; others are seen on the world itself, through the
 * URL opener given to its Device service or its quit flag.
 */
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Handheld.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/log/LogCapture.h"

using namespace engine;

namespace {
class ApplicationTest : public ::testing::Test {
  protected:
    ManualClock clock;
    World world{clock};
};
}  // namespace

TEST_F(ApplicationTest, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.example/store/apps/dev?id=1", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://apps.example/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http:/missing-slash", false},
        {"; rm -rf ~", false},
        {"https://example.com\n--evil", false},
        {"", false},
    };
    std::vector<std::string> launched;
    world.Service<Device>().SetUrlOpener([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    LogCapture log;
    for (const Case& c : cases) {
        // Names the failing address, since all cases share one check.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Application::OpenURL(c.url), c.opened);
    }
    EXPECT_EQ(launched.size(), 5u);
    EXPECT_EQ(log.Count("refused to open"), 6);
}

TEST_F(ApplicationTest, SettingsAreRecordedForTheWorld) {
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // A level past the top is clamped: 7 becomes 2.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 1);
    // Facts hands out a reference that can be written to, and SystemInfo reads the same values.
    Device::Facts().memoryMB = 2001;
    Device::Facts().model = "Phone X";
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2001);
    EXPECT_EQ(SystemInfo::deviceModel(), "Phone X");
    Application::Quit();
    EXPECT_TRUE(world.quitRequested());
}
