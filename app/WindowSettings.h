#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// The window as the player left it: its size (in the desktop's window units) and whether it
// was full screen, kept in a small JSON file of the data directory beside the preferences.
// A missing file gives the defaults; a damaged one gives them too, with a warning.
struct WindowSettings {
    static constexpr int kMinWidth = 640, kMinHeight = 360;
    static constexpr int kMaxWidth = 7680, kMaxHeight = 4320;

    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) {
        return dataDir / "window.json";
    }
    static WindowSettings Load(const std::filesystem::path& file, std::string& warning);
    static WindowSettings Parse(std::string_view json, std::string& warning);
    std::string ToJson() const;
    // Replaces the file whole (written aside and renamed); false with the reason in `error`.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    // Sizes outside the limits are brought inside them.
    void SetSize(int newWidth, int newHeight);
};

}  // namespace app
