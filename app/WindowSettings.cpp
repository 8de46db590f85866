/*
 * Reads, checks and writes the window's saved size and full-screen state. Loading passes the
 * file's text to the parser, which keeps the defaults for whatever it cannot use, and sizes from
 * the file go through the same clamping as later changes. Saving writes a complete second file
 * before it replaces the first.
 */
#include "app/WindowSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace app {

WindowSettings WindowSettings::Load(const std::filesystem::path& file, std::string& warning) {
    std::ifstream in(file);
    // A file that cannot be opened gives the defaults and leaves `warning` alone.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    WindowSettings settings = Parse(text.str(), warning);
    // Parsing sets `warning` but does not clear it, so callers must pass an empty string or old
    // text would be taken for a new warning.
    if (!warning.empty()) warning = file.string() + ": " + warning;
    return settings;
}

WindowSettings WindowSettings::Parse(std::string_view json, std::string& warning) {
    WindowSettings settings;
    // The false argument turns off exceptions: malformed text yields a discarded value, which is
    // not an object and so takes the branch below.
    const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
    if (!data.is_object()) {
        warning = "not a JSON object; the window opens at its default size";
        return settings;
    }
    const auto width = data.find("width");
    const auto height = data.find("height");
    if (width != data.end() && height != data.end() && width->is_number_integer() &&
        height->is_number_integer())
        settings.SetSize(width->get<int>(), height->get<int>());
    else if (width != data.end() || height != data.end())
        warning = "width and height must both be whole numbers; the default size is used";
    // Read separately from the size, so a bad width or height does not lose the full-screen
    // choice.
    if (const auto full = data.find("fullscreen"); full != data.end() && full->is_boolean())
        settings.fullscreen = full->get<bool>();
    return settings;
}

std::string WindowSettings::ToJson() const {
    return nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump(
               2) +
           "\n";
}

bool WindowSettings::Save(const std::filesystem::path& file, std::string& error) const {
    std::filesystem::path aside = file;
    aside += ".new";
    {
        std::ofstream out(aside, std::ios::trunc);
        out << ToJson();
        // Closing flushes the buffered text, so a full disk shows in the stream's state before the
        // old file is replaced.
        out.close();
        if (!out) {
            error = "cannot write " + aside.string();
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(aside, file, failed);
    if (failed) {
        error = "cannot replace " + file.string() + ": " + failed.message();
        return false;
    }
    return true;
}

void WindowSettings::SetSize(int newWidth, int newHeight) {
    // For example, 300 x 5000 becomes 640 x 4320; each side is limited on its own, so the
    // proportions may change.
    width = std::clamp(newWidth, kMinWidth, kMaxWidth);
    height = std::clamp(newHeight, kMinHeight, kMaxHeight);
}

}  // namespace app
