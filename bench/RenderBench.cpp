// The town drawn by the OpenGL backend at 1280x720, off screen: a surfaceless EGL context on
// Mesa's software rasteriser, the window's framebuffer stood in for by one of our own. The
// gameplay scene is loaded headless, the on-foot view (or the view from the first car) is
// settled with a few frames, and each timed iteration draws one window frame the way the
// windowed app does (render-texture cameras first, then the screen's, no UI) and waits for
// the rasteriser to finish. Counters: draw calls per frame, wall and main-thread CPU
// milliseconds per frame. The minimap is redrawn on every third frame and, on a software
// rasteriser, the sun's shadow map on every second, as in the window, so the figures average
// over those cadences. The first variant is the window's on a software
// rasteriser (no multisampling, the 3D view at half resolution, shadows); the others show
// what full resolution, multisampling and shadows each cost.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/HeadlessSession.h"
#include "app/OffscreenTownView.h"
#include "engine/core/World.h"
#include "engine/reflection/Value.h"
#include "engine/render/Light.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kTargetFrameMs = 8.0;
constexpr int kTargetDrawCalls = 300;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Arguments: driving (0 on foot, 1 in the first car), multisampling (0/1), sun shadows (0/1),
// the 3D view's resolution in percent of the window's (50 is the software default).
void BM_RenderTown(benchmark::State& state) {
    const bool driving = state.range(0) != 0;
    const bool msaa = state.range(1) != 0;
    const bool shadows = state.range(2) != 0;
    const float renderScale = static_cast<float>(state.range(3)) / 100.0f;
    std::string error;
    auto view = app::OffscreenTownView::Open(kWidth, kHeight, error);
    if (!view) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(view->rendererName());
    app::HeadlessSession session;
    engine::World& world = session.world();
    view->Attach(world);
    if (!session.LoadScene("ZVK_GamePlay")) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    session.RunFrames(30);
    if (driving) {
        session.Call("Switching/GameManager", "ZVK_GameManager.GetInVehicle", engine::Value{});
        session.RunFrames(60);
    }
    view->SetMultisampling(msaa);
    view->SetRenderScale(renderScale);
    if (!shadows)
        for (engine::Light* light : world.FindObjectsOfType<engine::Light>())
            light->shadows = false;
    for (int warm = 0; warm < 3; ++warm) view->DrawFrame();  // uploads, shader variants
    view->TakeDrawCalls();

    int64_t frames = 0, drawCalls = 0;
    double cpuSeconds = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const double cpuBefore = ThreadCpuSeconds();
        view->DrawFrame();
        cpuSeconds += ThreadCpuSeconds() - cpuBefore;
        drawCalls += view->TakeDrawCalls();
        ++frames;
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = 1.0 / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["draw_calls"] = static_cast<double>(drawCalls) * perFrame;
    state.counters["frame_ms"] = wallSeconds * 1000.0 * perFrame;
    state.counters["main_cpu_ms"] = cpuSeconds * 1000.0 * perFrame;
    state.counters["target_ms"] = kTargetFrameMs;
    state.counters["target_draw_calls"] = kTargetDrawCalls;
    session.Shutdown();  // the world and its backend go while the context is still current
}

}  // namespace

BENCHMARK(BM_RenderTown)
    ->ArgNames({"driving", "msaa", "shadows", "scale"})
    ->Args({0, 0, 1, 50})
    ->Args({1, 0, 1, 50})
    ->Args({0, 0, 1, 100})
    ->Args({0, 0, 0, 50})
    ->Args({0, 1, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
