/*
 * Opens the analytics log when a file is given, then picks the remote configuration's source and
 * hands it to the world's RemoteConfig, empty or not.
 */
#include "app/OnlineServices.h"

#include <fstream>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/remoteconfig/RemoteConfig.h"

namespace app {

void OnlineServices::Attach(engine::World& world,
                            const std::optional<std::filesystem::path>& analyticsFile,
                            const std::optional<std::string>& remoteConfig) {
    if (analyticsFile) world.Service<AnalyticsLog>().OpenFile(*analyticsFile);
    // An empty flag still counts as given and overrides the file, which is read either way.
    const std::string source = remoteConfig.value_or(
        SettingsRemoteConfig(std::filesystem::path(HT_CONTENT_DIR) / "settings" / "services.txt"));
    world.Service<RemoteConfig>().SetSource(source);
    if (!source.empty()) engine::Log::Info("remote configuration from " + source);
}

std::string OnlineServices::SettingsRemoteConfig(const std::filesystem::path& settingsFile) {
    std::ifstream in(settingsFile);
    std::string line;
    // The first matching line wins; 13 is the length of "remoteConfig=".
    while (std::getline(in, line))
        if (line.starts_with("remoteConfig=")) return line.substr(13);
    return {};
}

}  // namespace app
