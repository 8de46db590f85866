// libFuzzer target: any bytes found as the preference store's file must open (set aside and
// salvaged when damaged) or refuse with PreferenceStoreError, never crash or leak; whatever
// opens reads, takes a write and saves.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceStoreError.h"
#include "fuzz/QuietLog.h"

namespace {

std::filesystem::path WorkDir() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("ht-prefs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QuietLog quiet;
    const std::filesystem::path dir = WorkDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        auto store = engine::PreferenceStore::OpenFile(file);
        (void)store->GetInt("COINSEARNED");
        (void)store->GetString("GameMode");
        store->SetInt("COINSEARNED", store->GetInt("COINSEARNED") + 1);
        store->Save();
    } catch (const engine::PreferenceStoreError&) {
    }
    return 0;
}
