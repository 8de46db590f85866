// What the textures drawn in code cost when the window first draws the town: each is made
// once, on first use, so this is a one-off cost of the first frames, not a per-frame one. The
// baseline fills blank textures of the same sizes with one colour.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ProceduralTextureCatalog.h"
#include "engine/render/TextureLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_MakeEveryProceduralTexture(benchmark::State& state) {
    const auto names = engine::ProceduralTextureCatalog::Names();
    std::vector<std::pair<int, int>> sizes;
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::TextureLibrary library("");
        engine::ProceduralTextureCatalog::RegisterAll(library);
        sizes.clear();
        for (const std::string& name : names) {
            const std::shared_ptr<engine::Texture2D> texture = library.Find(name);
            sizes.emplace_back(texture->width(), texture->height());
        }
        measured += SecondsSince(start);
        const auto blankStart = Clock::now();
        for (auto [w, h] : sizes) {
            engine::Texture2D blank(w, h, engine::Color::Gray());
            blank.Fill(engine::Color::White());
            benchmark::DoNotOptimize(blank.pixels().data());
        }
        baseline += SecondsSince(blankStart);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["textures"] = static_cast<double>(names.size());
    state.counters["make_ms"] = measured / iterations * 1e3;
    state.counters["baseline_ms"] = baseline / iterations * 1e3;
    state.counters["ratio_to_baseline"] = measured / baseline;
}
BENCHMARK(BM_MakeEveryProceduralTexture)->Unit(benchmark::kMillisecond);

}  // namespace
