// libFuzzer target: any bytes given to the scene loader must end in a clean success or in
// error lines, never in a crash, a hang or a leak, and a failed load must leave no objects.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QuietLog quiet;

    engine::ManualClock clock;
    engine::World world(clock);
    std::vector<std::string> errors;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool loaded = engine::SceneLoader::LoadText(world, text, "fuzz.json", errors);
    if (loaded != errors.empty()) std::abort();
    if (!loaded && !world.roots().empty()) std::abort();
    // Wake and run what was made: hooks of the engine's own components must cope too.
    world.Step();
    return 0;
}
