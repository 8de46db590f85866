// The window's size and full-screen state as kept between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/WindowSettings.h"

using app::WindowSettings;

namespace {

TEST(WindowSettingsTest, ReadsWhatItWritesAndKeepsSizesInBounds) {
    struct Case {
        const char* json;
        int width, height;
        bool fullscreen, warns;
    };
    // Sizes out of range are pulled to the nearest bound without a warning: 100 becomes 640 and
    // 50000 becomes 4320. Absent fields keep their defaults, also silently. A field of the wrong
    // type discards the whole text, so the valid height of 900 gives way to 720.
    const Case cases[] = {
        {R"({"width": 1920, "height": 1080, "fullscreen": true})", 1920, 1080, true, false},
        {R"({"width": 100, "height": 50000})", 640, 4320, false, false},
        {R"({"fullscreen": true})", 1280, 720, true, false},
        {R"({"width": "wide", "height": 900})", 1280, 720, false, true},
        {R"([1, 2])", 1280, 720, false, true},
        {"{ broken", 1280, 720, false, true},
    };
    for (const Case& c : cases) {
        std::string warning;
        const WindowSettings s = WindowSettings::Parse(c.json, warning);
        EXPECT_EQ(s.width, c.width) << c.json;
        EXPECT_EQ(s.height, c.height) << c.json;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.json;
        EXPECT_EQ(!warning.empty(), c.warns) << c.json << ": " << warning;
    }
}

TEST(WindowSettingsTest, SavesToTheDataDirectoryAndAMissingFileGivesTheDefaults) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("ht-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A directory left by an interrupted run could still hold a settings file and spoil the
    // missing-file check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = WindowSettings::FileIn(dir);
    std::string warning;
    const WindowSettings none = WindowSettings::Load(file, warning);
    EXPECT_EQ(none.width, 1280);
    EXPECT_TRUE(warning.empty()) << "a first run has no file, and that is no fault";

    WindowSettings kept;
    kept.SetSize(2560, 1440);
    kept.fullscreen = true;
    std::string error;
    ASSERT_TRUE(kept.Save(file, error)) << error;
    // Reads into a new object, so the values can only have come from the file.
    const WindowSettings back = WindowSettings::Load(file, warning);
    EXPECT_EQ(back.width, 2560);
    EXPECT_EQ(back.height, 1440);
    EXPECT_TRUE(back.fullscreen);

    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Load() reads it.
    std::ofstream(file) << "garbage";
    const WindowSettings damaged = WindowSettings::Load(file, warning);
    EXPECT_EQ(damaged.width, 1280);
    EXPECT_NE(warning.find(file.string()), std::string::npos) << "names the file: " << warning;
    std::filesystem::remove_all(dir);
}

}  // namespace
