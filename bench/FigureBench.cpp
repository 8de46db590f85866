// The real gameplay scene, headless, in free mode, on foot: the player walks west along the
// park's south sidewalk among the pedestrians and the traffic. Times what the windowed renderer
// adds for the figures each frame, on the main camera: posing the people seen and placing
// their parts, the wheels' hubs and the cars' lamps (FigureScene), and leaning the cars'
// bodies (BodyLeanScene). The game's own frame is run between measurements and not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/math/Vector2.h"
#include "engine/reflection/Value.h"
#include "engine/render/BodyLeanScene.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureDrawItem.h"
#include "engine/render/FigureScene.h"
#include "game/core/PrefsManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWalker = "Player/Characters/Sam";
constexpr int kMeasuredFrames = 600;

void BM_FiguresPosedForTheTownView(benchmark::State& state) {
    PrefsManager::SetGameMode("free");
    PrefsManager::SetRateUs(1.0f);
    app::HeadlessSession session;
    if (!session.LoadScene("ZVK_GamePlay") || !session.FindObject(kWalker)) {
        state.SkipWithError("ZVK_GamePlay did not load");
        return;
    }
    session.SetField(kWalker, "ThirdPersonInput.move", engine::Value(engine::Vector2{-1, 0}));
    session.RunFrames(120);
    engine::FigureScene figures;
    engine::BodyLeanScene leans;
    std::vector<engine::FigureDrawItem> items;
    double posing = 0.0, leaning = 0.0;
    size_t drawn = 0;
    for (auto _ : state) {
        session.RunFrames(1);
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            state.SkipWithError("no main camera");
            return;
        }
        const auto start = Clock::now();
        items.clear();
        figures.Collect(*camera, items);
        const auto posed = Clock::now();
        leans.Apply(session.world());
        posing += std::chrono::duration<double>(posed - start).count();
        leaning += std::chrono::duration<double>(Clock::now() - posed).count();
        drawn += items.size();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["figures_us"] = posing / frames * 1e6;
    state.counters["body_lean_us"] = leaning / frames * 1e6;
    state.counters["parts_drawn"] = static_cast<double>(drawn) / frames;
}
BENCHMARK(BM_FiguresPosedForTheTownView)->Iterations(kMeasuredFrames);

}  // namespace
