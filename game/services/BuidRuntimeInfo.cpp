/*
 * Parses the build number from a text file and keeps the outcome in a function-local static that
 * Get points into. LoadFrom overwrites that record, so a pointer from Get must not be kept across
 * it.
 */
#include "game/services/BuidRuntimeInfo.h"

#include <fstream>
#include <string>

#include "engine/log/Log.h"

namespace {

struct Cache {
    bool loaded = false;
    std::optional<BuidRuntimeInfo> record;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::filesystem::path BuidRuntimeInfo::DefaultFile() {
    return std::filesystem::path(HT_CONTENT_DIR) / "settings" / "BuildRuntimeInfoSettings.txt";
}

const BuidRuntimeInfo* BuidRuntimeInfo::Get() {
    Cache& cache = TheCache();
    if (!cache.loaded) {
        cache.record = Read(DefaultFile());
        // Set even when Read found nothing, so a missing file is tried and warned about once.
        cache.loaded = true;
    }
    return cache.record ? &*cache.record : nullptr;
}

void BuidRuntimeInfo::LoadFrom(const std::filesystem::path& file) {
    Cache& cache = TheCache();
    cache.record = file.empty() ? std::nullopt : Read(file);
    cache.loaded = true;
}

std::optional<BuidRuntimeInfo> BuidRuntimeInfo::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning("build record " + file.string() + " is missing");
        return std::nullopt;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("BuildId=")) continue;
        try {
            size_t used = 0;
            const int id = std::stoi(line.substr(8), &used);
            // The number must fill the rest of the line: "BuildId=41" uses 2 of 2 characters,
            // "BuildId=41x" only 2 of 3 and is refused.
            if (used == line.size() - 8 && id >= 0) return BuidRuntimeInfo{.BuildId = id};
        } catch (const std::exception&) {
        }
        break;
    }
    engine::Log::Warning("build record " + file.string() + " has no line BuildId=<number>");
    return std::nullopt;
}
