// Frame dispatch and waiting, each measured against a baseline in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kComponents = 10000;

class Counter : public engine::Component {
  public:
    int count = 0;
    void Update() override { ++count; }
    void Tick() { ++count; }
};
HT_REFLECT(Counter, engine::Component) {
    type.Method("Tick", &Counter::Tick);
}

// Seconds for one plain pass of virtual Update calls over the same components.
double PlainLoopSeconds(const std::vector<engine::Component*>& components) {
    constexpr int kPasses = 2000;
    auto start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kPasses;
}

// A whole world frame (clocks, phases, hook lists) for 10,000 updating components.
void BM_FrameDispatch10000Components(benchmark::State& state) {
    engine::ManualClock clock;
    engine::World world(clock);
    std::vector<engine::Component*> components;
    for (int i = 0; i < kComponents; ++i)
        components.push_back(&world.CreateObject("C").AddComponent<Counter>());
    world.Step();  // Starts run
    double baseline = PlainLoopSeconds(components);
    double measured = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        clock.AdvanceMicros(1000);  // below the fixed step: this frame has no physics step
        world.Step();
        measured += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double perFrame = measured / static_cast<double>(state.iterations());
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["plain_loop_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perFrame / baseline;
}
BENCHMARK(BM_FrameDispatch10000Components)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

class Sleeper : public engine::Component {
  public:
    engine::Routine Sleep(float seconds) { co_await engine::WaitForSeconds{seconds}; }
};
HT_REFLECT(Sleeper, engine::Component) {}

// A frame with `pending` far-off delayed calls and routines (half each) and `due` calls
// falling due every frame.
double FrameWithPending(int pending, int due, int frames) {
    engine::ManualClock clock;
    engine::World world(clock);
    auto& owner = world.CreateObject("Owner").AddComponent<Counter>();
    auto& sleeper = world.CreateObject("Sleeper").AddComponent<Sleeper>();
    const engine::MethodInfo& tick = *owner.Type().FindMethod("Tick");
    for (int i = 0; i < pending / 2; ++i) {
        world.scheduler().Invoke(owner, tick, 1'000'000'000'000LL, -1);
        sleeper.StartCoroutine(sleeper.Sleep(1e6f));
    }
    for (int i = 0; i < due; ++i) world.scheduler().Invoke(owner, tick, 0, 0);
    world.Step();
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
        clock.AdvanceMicros(1000);
        world.Step();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_FrameWithPendingWaits(benchmark::State& state) {
    int pending = static_cast<int>(state.range(0));
    int due = static_cast<int>(state.range(1));
    double baseline = FrameWithPending(0, due, 20000);
    double measured = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        measured += FrameWithPending(pending, due, 20000);
        ++runs;
    }
    double perFrame = measured / static_cast<double>(runs);
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["no_pending_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perFrame / baseline;
}
BENCHMARK(BM_FrameWithPendingWaits)
    ->ArgNames({"pending", "due"})
    ->ArgsProduct({{1000, 100000}, {0, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
