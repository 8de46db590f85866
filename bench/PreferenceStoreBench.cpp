// Saving 40 changed keys to a durable store file, against the same work on an in-memory store
// (same SQL, no disk), measured in the same run so the ratio is not thrown off by the machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace {

// Writes a new value to every key and then saves, over and over, first on an in-memory store and
// then on a file in a fresh temporary directory. The round number is the value written, so each
// key differs from the round before. Both averages are taken in seconds and reported in
// microseconds, with their ratio.
constexpr int kKeys = 40;

const std::vector<std::string>& Keys() {
    // Built once, on the first call, so later rounds spend no time making strings.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> result;
        for (int i = 0; i < kKeys; ++i) result.push_back("bench.key." + std::to_string(i));
        return result;
    }();
    return keys;
}

void ChangeAllKeys(engine::PreferenceStore& store, int round) {
    for (const std::string& key : Keys()) store.SetInt(key, round);
}

// Seconds per change-and-save of all keys on a fresh in-memory store.
double InMemoryBaselineSeconds() {
    auto store = engine::PreferenceStore::InMemory();
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 1; round <= kRounds; ++round) {
        ChangeAllKeys(*store, round);
        benchmark::DoNotOptimize(store->Save());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kRounds;
}

std::filesystem::path MakeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "houndtown-prefs-bench-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so the string must be writable and
    // afterwards holds the path. An empty path tells the caller it failed.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void BM_PreferenceStoreSave40ChangedKeys(benchmark::State& state) {
    const std::filesystem::path dir = MakeTempDir();
    if (dir.empty()) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const double baseline = InMemoryBaselineSeconds();
    double measured = 0;
    {
        // Lives in its own block so the store is destroyed before its directory is removed.
        auto store = engine::PreferenceStore::OpenFile(dir / "prefs.db");
        int round = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            ChangeAllKeys(*store, ++round);
            if (!store->Save()) state.SkipWithError("Save failed");
            measured +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    std::filesystem::remove_all(dir);
    const double perSave = measured / static_cast<double>(state.iterations());
    state.counters["save_us"] = perSave * 1e6;
    state.counters["baseline_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perSave / baseline;
}

// Real time is used because waiting on a disk uses no CPU time. Each repetition calls the function
// again, with its own directory and baseline.
BENCHMARK(BM_PreferenceStoreSave40ChangedKeys)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
