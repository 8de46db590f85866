// Frame dispatch and waiting, each measured against a baseline in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace {

using Clock = std::chrono::steady_clock;

class Counter : public engine::Component {
  public:
    int count = 0;
    void Update() override { ++count; }
    void Tick() { ++count; }
};
HT_REFLECT(Counter, engine::Component) {
    type.Method("Tick", &Counter::Tick);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Seconds for one plain pass of virtual Update calls over the same components.
double PlainLoopSeconds(const std::vector<engine::Component*>& components) {
    // About twenty million calls in all, however many components there are.
    const size_t passes = std::max<size_t>(5, 20'000'000 / components.size());
    auto start = Clock::now();
    for (size_t pass = 0; pass < passes; ++pass) {
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    return Seconds(Clock::now() - start) / static_cast<double>(passes);
}

// A whole world frame (clocks, phases, hook lists) over `components` updating components, ten
// to an object, against a plain loop of virtual calls over the same components.
void BM_FrameDispatch(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    constexpr int kPerObject = 10;
    engine::ManualClock clock;
    engine::World world(clock);
    std::vector<engine::Component*> components;
    components.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count / kPerObject; ++i) {
        engine::GameObject& object = world.CreateObject("C");
        for (int k = 0; k < kPerObject; ++k) components.push_back(&object.AddComponent<Counter>());
    }
    world.Step();  // Starts run
    double baseline = PlainLoopSeconds(components);
    double measured = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        clock.AdvanceMicros(1000);  // below the fixed step: this frame has no physics step
        world.Step();
        double frame = Seconds(Clock::now() - start);
        measured += frame;
        state.SetIterationTime(frame);
    }
    double perFrame = measured / static_cast<double>(state.iterations());
    state.counters["plain_loop_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perFrame / baseline;
}
BENCHMARK(BM_FrameDispatch)
    ->ArgName("components")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A world of `objects` objects, in groups of a root and nine children, each with an updating
// component: the shape of pooled traffic and props.
void Populate(engine::World& world, int objects) {
    for (int i = 0; i < objects / 10; ++i) {
        engine::GameObject& root = world.CreateObject("Group");
        root.AddComponent<Counter>();
        for (int k = 0; k < 9; ++k) world.CreateObject("Item", &root).AddComponent<Counter>();
    }
}

// Tearing a whole world down (every object disabled, destroyed and freed), against building it
// in the same run.
void BM_WorldTeardown(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    engine::ManualClock clock;
    double build = 0.0, torn = 0.0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>(clock);
        auto start = Clock::now();
        Populate(*world, objects);
        build += Seconds(Clock::now() - start);
        world->Step();
        start = Clock::now();
        world.reset();
        double teardown = Seconds(Clock::now() - start);
        torn += teardown;
        state.SetIterationTime(teardown);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / runs * 1e3;
    state.counters["teardown_ns_per_object"] = torn / runs / objects * 1e9;
    state.counters["ratio_to_baseline"] = torn / build;
}
BENCHMARK(BM_WorldTeardown)
    ->ArgName("objects")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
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
