#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

// Points a world's online services at what this run uses: the analytics log file in the
// data directory and the remote configuration's source (the --remote-config flag, else the
// "remoteConfig=" line of content/settings/services.txt, else none).
class OnlineServices {
  public:
    static void Attach(engine::World& world,
                       const std::optional<std::filesystem::path>& analyticsFile,
                       const std::optional<std::string>& remoteConfig);
    // The source the settings file gives; empty when it gives none.
    static std::string SettingsRemoteConfig(const std::filesystem::path& settingsFile);
};

}  // namespace app
