// How the gameplay frame grows with the town's traffic: the real gameplay scene, headless, in
// free mode, the player driving the first car down the road south of the park at 60 km/h with
// the car spawner's cap set to 0, 20, 50, 100 and 200 cars (pedestrians as in the scene), wheels
// on the exact ground test. The run with no traffic is the baseline of the others, in the same
// process: each reports its cost per traffic car over it. Every frame is timed on its own, so
// the slowest frame can be set against the median while the spawner is still below its cap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/reflection/Value.h"
#include "game/core/PrefsManager.h"
#include "packages/traffic/TrafficSpawner.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCar = "PlayerCars/PupRunner";
constexpr const char* kGameManager = "Switching/GameManager";
constexpr int kMeasuredFrames = 600;
constexpr int kMostWarmUpFrames = 900;

double gNoTrafficMedianUs = -1.0;  // the baseline, from the run with no traffic

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct TrafficTown {
    app::HeadlessSession session;
    TrafficSpawner* spawner = nullptr;

    // False when the scene, the car or the spawner is missing.
    bool Start(int maxCars) {
        PrefsManager::SetGameMode("free");
        if (!session.LoadScene("ZVK_GamePlay")) return false;
        session.world().Service<engine::Physics>().SetExactWheelGround(true);
        engine::GameObject* spawnerObject = session.FindObject("Traffic/CarSpawner");
        spawner = spawnerObject ? spawnerObject->GetComponent<TrafficSpawner>() : nullptr;
        engine::GameObject* car = session.FindObject(kCar);
        if (!spawner || !car) return false;
        spawner->maxCars = maxCars;
        spawner->spawnsPerFrame = 4;
        session.RunFrames(2);
        session.SetField(kGameManager, "ZVK_GameManager.CurrentCar",
                         engine::Value(engine::ObjectRef{car}));
        session.Call(kGameManager, "ZVK_GameManager.GetInVehicle", engine::Value{});
        session.RunFrames(6);
        // Out of the parking strip onto the road, then straight on with the throttle held.
        session.SetField(kCar, "CarController.externalController", true);
        session.SetField(kCar, "CarController.maxSpeed", 60.0f);
        session.SetField(kCar, "CarController.throttleInput", 1.0f);
        session.SetField(kCar, "CarController.steerInput", -0.4f);
        session.RunFrames(60);
        session.SetField(kCar, "CarController.steerInput", 0.4f);
        session.RunFrames(33);
        session.SetField(kCar, "CarController.steerInput", 0.0f);
        for (int i = 0; i < kMostWarmUpFrames && spawner->activeCars() < maxCars; ++i)
            session.RunFrames(1);
        return true;
    }
};

void BM_GameplayFrameTrafficScaling(benchmark::State& state) {
    const auto cap = static_cast<int>(state.range(0));
    TrafficTown town;
    if (!town.Start(cap)) {
        state.SkipWithError("ZVK_GamePlay, its first car or its car spawner is missing");
        return;
    }
    std::vector<double> frames;
    std::vector<double> belowCapFrames;
    frames.reserve(kMeasuredFrames);
    double carsSeen = 0.0;
    for (auto _ : state) {
        const bool belowCap = town.spawner->activeCars() < cap;
        const auto start = Clock::now();
        town.session.RunFrames(1);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.SetIterationTime(us * 1e-6);
        frames.push_back(us);
        if (belowCap) belowCapFrames.push_back(us);
        carsSeen += town.spawner->activeCars();
    }
    const double median = Median(frames);
    const double cars = carsSeen / static_cast<double>(frames.size());
    if (cap == 0) gNoTrafficMedianUs = median;
    state.counters["median_frame_us"] = median;
    state.counters["traffic_cars"] = cars;
    state.counters["no_traffic_us"] = gNoTrafficMedianUs;
    if (gNoTrafficMedianUs > 0.0 && cars > 0.5)
        state.counters["us_per_car"] = (median - gNoTrafficMedianUs) / cars;
    state.counters["below_cap_frames"] = static_cast<double>(belowCapFrames.size());
    if (!belowCapFrames.empty())
        state.counters["below_cap_max_over_median"] =
            *std::max_element(belowCapFrames.begin(), belowCapFrames.end()) / median;
}
BENCHMARK(BM_GameplayFrameTrafficScaling)
    ->ArgName("max_cars")
    ->Arg(0)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
