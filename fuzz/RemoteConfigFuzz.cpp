// libFuzzer target: any bytes fetched as the remote configuration must end in values or in a
// failed fetch with its reason, never in a crash, a hang or a leak; whatever was activated
// reads back as a value of some type.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "fuzz/QuietLog.h"
#include "packages/remoteconfig/RemoteConfig.h"

namespace {

std::filesystem::path DocumentFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ht-remoteconfig-fuzz-" + std::to_string(::getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QuietLog quiet;
    const std::filesystem::path file = DocumentFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::ManualClock clock;
    engine::World world(clock);
    RemoteConfig& config = world.Service<RemoteConfig>();
    config.SetSource(file.string());
    config.FetchAsync(0.0);
    for (int frame = 0; frame < 3; ++frame) {
        clock.AdvanceMicros(16'667);
        world.Step();
    }
    config.ActivateAsync();
    world.Step();
    for (const char* key : {"ServerAds", "AdFrequency", "RemoteVersionCode", "UpdatePanel"}) {
        const ConfigValue value = config.GetValue(key);
        (void)value.BooleanValue();
        (void)value.LongValue();
        (void)value.StringValue();
    }
    return 0;
}
