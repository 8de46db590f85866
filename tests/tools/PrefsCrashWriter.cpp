// Saves generation after generation of 40 keys into a preference store and prints each
// generation once it is committed, until killed. The crash-safety test kills it mid-save.
#include <cstdio>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceStoreError.h"

namespace {

constexpr int kIntKeys = 38;

// Appended rather than "text" + std::to_string(n): GCC 12 at -O3 warns falsely on the latter.
std::string Numbered(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

void WriteGeneration(engine::PreferenceStore& store, int generation) {
    for (int i = 0; i < kIntKeys; ++i) store.SetInt(Numbered("k", i), generation);
    store.SetFloat("k38", static_cast<float>(generation) + 0.5f);
    store.SetString("k39", Numbered("generation ", generation));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_crash_writer STORE_FILE\n");
        return 2;
    }
    try {
        auto store = engine::PreferenceStore::OpenFile(argv[1]);
        // Continue from what the store holds, so that generations grow across runs.
        for (int generation = store->GetInt("k0") + 1;; ++generation) {
            WriteGeneration(*store, generation);
            if (!store->Save()) return 1;
            std::printf("%d\n", generation);
            std::fflush(stdout);
        }
    } catch (const engine::PreferenceStoreError& error) {
        std::fprintf(stderr, "prefs_crash_writer: %s\n", error.what());
        return 1;
    }
}
