#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

// Where the game keeps what it writes: the preference store and the log.
class DataDirectory {
  public:
    // Reads one environment variable; nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    explicit DataDirectory(std::filesystem::path root) : root_(std::move(root)) {}

    static Environment ProcessEnvironment();

    // An explicit directory wins; then $XDG_DATA_HOME/houndtown (when set to an absolute
    // path, as the XDG rules ask), then $HOME/.local/share/houndtown. Nothing, and the reason
    // in `error`, when none of them can be found.
    static std::optional<DataDirectory> Locate(
        const std::optional<std::filesystem::path>& explicitDir, const Environment& environment,
        std::string& error);

    // Creates the directory and its parents; false, and why in `error`, when it cannot.
    bool Create(std::string& error) const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path PreferencesFile() const { return root_ / "prefs.db"; }
    std::filesystem::path LogFile() const { return root_ / "houndtown.log"; }
    std::filesystem::path AnalyticsFile() const { return root_ / "analytics.jsonl"; }

  private:
    std::filesystem::path root_;
};

}  // namespace app
