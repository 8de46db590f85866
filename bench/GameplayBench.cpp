// The real gameplay scene, headless, in free mode: the player drives the first car down the road
// south of the park with the throttle held, the town's traffic (cars and pedestrians from the
// scene's spawners) round it. One benchmark times a whole 60 Hz frame and splits it; the other
// reports the process's peak resident memory after loading and 600 frames.
//
// The split: after the timed frames, as many again run with a profiler on the Physics service,
// which is told when Bullet steps, when each raycast vehicle updates (Bullet's suspension and
// tyre code) and when a wheel ray is cast. Bullet's share is its step and the vehicles' updates,
// wheel rays included (reported on their own too); the engine's physics share is the rest of
// the Physics service's step (pose syncing, contacts); the rest of the frame is the game's
// (components, transforms, traffic, rendering data). The profiler's own clock reads are measured
// and taken off.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsProfiler.h"
#include "engine/reflection/Value.h"
#include "game/core/PrefsManager.h"
#include "game/player/DogController.h"
#include "game/vehicles/DriftPhysics.h"
#include "packages/traffic/PedestrianSpawner.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarDriftReceiver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCar = "PlayerCars/PupRunner";
constexpr const char* kGameManager = "Switching/GameManager";
constexpr double kTargetFrameUs = 500.0;
constexpr double kTargetDrivingFrameUs = 150.0;  // 20 traffic cars
constexpr int kMeasuredFrames = 600;
constexpr int kSplitFrames = 100;  // with the 600 timed, the 700 the straight road holds

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Seconds spent in each profiled section, and how many times each was entered.
class SectionClock final : public engine::PhysicsProfiler {
  public:
    static constexpr int kSections = 4;

    void Enter(Section section) override { started_[Index(section)] = Clock::now(); }
    void Leave(Section section) override {
        const int i = Index(section);
        seconds_[i] += Seconds(Clock::now() - started_[i]);
        ++entries_[i];
    }
    // Seconds in the section, less the clock reads of its own entries and of the sections
    // nested in it.
    double Net(Section section, double readSeconds) const {
        const int i = Index(section);
        long reads = entries_[i];
        if (section == Section::SceneStep) reads += entries_[Index(Section::BulletStep)];
        if (section == Section::VehicleStep) reads += entries_[Index(Section::WheelRays)];
        return seconds_[i] - readSeconds * static_cast<double>(reads);
    }
    long Entries(Section section) const { return entries_[Index(section)]; }

  private:
    static int Index(Section section) { return static_cast<int>(section); }
    Clock::time_point started_[kSections]{};
    double seconds_[kSections]{};
    long entries_[kSections]{};
};

// The cost of one Enter/Leave pair's clock reads.
double ClockReadSeconds() {
    SectionClock probe;
    constexpr int kReads = 100000;
    const auto start = Clock::now();
    for (int i = 0; i < kReads; ++i) {
        probe.Enter(engine::PhysicsProfiler::Section::WheelRays);
        probe.Leave(engine::PhysicsProfiler::Section::WheelRays);
    }
    return Seconds(Clock::now() - start) / kReads;
}

// Free mode, in the first car, pulling out of the parking strip onto the road and holding the
// throttle; top speed capped so 700 frames stay on the straight road, clear of the town wall.
struct DrivingTown {
    app::HeadlessSession session;
    bool ready = false;

    explicit DrivingTown(bool exactWheels = false) {
        PrefsManager::SetGameMode("free");
        if (!session.LoadScene("ZVK_GamePlay")) return;
        session.world().Service<engine::Physics>().SetExactWheelGround(exactWheels);
        session.RunFrames(2);
        engine::GameObject* car = session.FindObject(kCar);
        if (!car) return;
        Set(kGameManager, "ZVK_GameManager.CurrentCar", engine::Value(engine::ObjectRef{car}));
        session.Call(kGameManager, "ZVK_GameManager.GetInVehicle", engine::Value{});
        session.RunFrames(6);
        Set(kCar, "CarController.externalController", true);
        Set(kCar, "CarController.maxSpeed", 60.0f);
        Set(kCar, "CarController.throttleInput", 1.0f);
        Set(kCar, "CarController.steerInput", -0.4f);
        session.RunFrames(60);
        Set(kCar, "CarController.steerInput", 0.4f);
        session.RunFrames(30);  // straight again (the drift scorer switches counter-steering on)
        Set(kCar, "CarController.steerInput", 0.0f);
        ready = true;
    }

    void Set(const char* path, const char* member, engine::Value value) {
        session.SetField(path, member, value);
    }

    double Counter(const char* path, const char* member) {
        engine::Value value;
        float number = 0.0f;
        if (!session.GetField(path, member, value).empty() || !value.ToFloat(number)) return -1;
        return number;
    }

    int TrafficCars() {
        engine::GameObject* spawner = session.FindObject("Traffic/CarSpawner");
        TrafficSpawner* cars = spawner ? spawner->GetComponent<TrafficSpawner>() : nullptr;
        return cars ? cars->activeCars() : 0;
    }

    int Pedestrians() {
        engine::GameObject* spawner = session.FindObject("Traffic/PedestrianSpawner");
        PedestrianSpawner* walkers = spawner ? spawner->GetComponent<PedestrianSpawner>() : nullptr;
        return walkers ? walkers->activePedestrians() : 0;
    }
};

void BM_GameplayPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        DrivingTown town;
        if (!town.ready) {
            state.SkipWithError("ZVK_GamePlay did not load");
            return;
        }
        town.session.RunFrames(kMeasuredFrames);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB
        state.counters["target_mb"] = 128;
        state.counters["traffic_cars"] = town.TrafficCars();
        state.counters["pedestrians"] = town.Pedestrians();
    }
}
// First, so the peak belongs to one loaded scene and not to the frame benchmark's as well.
BENCHMARK(BM_GameplayPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameplayFrame(benchmark::State& state, bool exactWheels) {
    DrivingTown town(exactWheels);
    if (!town.ready) {
        state.SkipWithError("ZVK_GamePlay did not load");
        return;
    }
    double measured = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        town.session.RunFrames(1);
        measured += Seconds(Clock::now() - start);
    }
    const double frameUs = measured / static_cast<double>(state.iterations()) * 1e6;
    const double speedKmh = town.Counter(kCar, "CarController.speedKmh");
    const int cars = town.TrafficCars();
    const int walkers = town.Pedestrians();

    using Section = engine::PhysicsProfiler::Section;
    SectionClock sections;
    engine::Physics& physics = town.session.world().Service<engine::Physics>();
    physics.SetProfiler(&sections);
    const auto splitStart = Clock::now();
    town.session.RunFrames(kSplitFrames);
    const double splitFrameUs = Seconds(Clock::now() - splitStart) * 1e6 / kSplitFrames;
    physics.SetProfiler(nullptr);
    const double read = ClockReadSeconds();
    const double perFrame = 1e6 / kSplitFrames;
    const double stepUs = sections.Net(Section::BulletStep, read) * perFrame;
    const double vehiclesUs = sections.Net(Section::VehicleStep, read) * perFrame;
    const double raysUs = sections.Net(Section::WheelRays, read) * perFrame;
    const double enginePhysicsUs = sections.Net(Section::SceneStep, read) * perFrame - stepUs;
    // The profiled frames ran slower by their clock reads; the split is scaled to the timed frame.
    const double scale = frameUs / splitFrameUs;
    state.counters["frame_us"] = frameUs;
    state.counters["bullet_us"] = (stepUs + vehiclesUs) * scale;
    state.counters["bullet_step_us"] = stepUs * scale;
    state.counters["bullet_vehicles_us"] = vehiclesUs * scale;  // wheel rays included
    state.counters["wheel_rays_us"] = raysUs * scale;
    state.counters["wheel_rays"] =
        static_cast<double>(sections.Entries(Section::WheelRays)) / kSplitFrames;
    state.counters["engine_physics_us"] = enginePhysicsUs * scale;
    state.counters["game_us"] = frameUs - (stepUs + vehiclesUs + enginePhysicsUs) * scale;
    state.counters["target_frame_us"] = kTargetDrivingFrameUs;
    state.counters["car_kmh"] = speedKmh;  // still driving at the end
    state.counters["traffic_cars"] = cars;
    state.counters["pedestrians"] = walkers;
}
// Wheels on the exact ground test and, the baseline (as the game runs for now), on Bullet's ray
// test.
BENCHMARK_CAPTURE(BM_GameplayFrame, exact_wheel_rays, true)->Iterations(kMeasuredFrames);
BENCHMARK_CAPTURE(BM_GameplayFrame, bullet_wheel_rays, false)->Iterations(kMeasuredFrames);

// Stands between the car's controller and its drift scorer and reports every step as a slide,
// so the drift stays scored through all the timed frames; the controller still measures the
// skid each step as it does in play.
class EndlessSlide : public CarDriftReceiver {
  public:
    explicit EndlessSlide(DriftPhysics& scorer) : scorer_(scorer) {}
    void UpdateDriftStatus(bool /*isdrift*/) override { scorer_.UpdateDriftStatus(true); }

  private:
    DriftPhysics& scorer_;
};

// Times the driving frame while a drift is scored: the meter full, the points running, the
// multiplier stepping up to x7 and the best drift stored as it grows. With `withDog` the
// companion dog is kept on and following: in play it rides along hidden while the player
// drives; here it is switched back on and told to keep to the car's side, so it runs, finds its
// way on the town's grid and falls behind every frame, and its dearest case is in the figure.
void RunDrifting(benchmark::State& state, bool withDog) {
    DrivingTown town;
    engine::GameObject* car = town.ready ? town.session.FindObject(kCar) : nullptr;
    auto* scorer = car ? car->GetComponent<DriftPhysics>() : nullptr;
    auto* controller = car ? car->GetComponent<CarController>() : nullptr;
    if (!scorer || !controller) {
        state.SkipWithError("no drift scorer on the player's car");
        return;
    }
    engine::GameObject* dogObject = withDog ? town.session.FindObject("Dog") : nullptr;
    DogController* dog = nullptr;
    if (withDog) {
        if (dogObject) dogObject->SetActive(true);
        dog = dogObject ? dogObject->GetComponent<DogController>() : nullptr;
        if (!dog) {
            state.SkipWithError("no companion dog in the scene");
            return;
        }
        dog->player = &car->transform();
    }
    EndlessSlide slide(*scorer);
    controller->carPhysics = &slide;
    town.session.RunFrames(30);  // the meter fills
    double measured = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        town.session.RunFrames(1);
        measured += Seconds(Clock::now() - start);
    }
    controller->carPhysics = scorer;
    state.counters["frame_us"] = measured / static_cast<double>(state.iterations()) * 1e6;
    state.counters["target_frame_us"] = kTargetFrameUs;
    state.counters["drift_scoring"] = scorer->isDriftScoring ? 1 : 0;
    state.counters["drift_factor"] = scorer->driftFactor;
    state.counters["drift_points"] = scorer->driftPoint;
    state.counters["traffic_cars"] = town.TrafficCars();
    if (!dog) return;
    state.counters["dog_active"] = dogObject->activeInHierarchy() ? 1 : 0;
    state.counters["dog_gap_m"] =
        engine::Vector3::Distance(dog->transform().position(), car->transform().position());
}

void BM_GameplayFrameDrifting(benchmark::State& state) {
    RunDrifting(state, false);
}
BENCHMARK(BM_GameplayFrameDrifting)->Iterations(kMeasuredFrames);

// Everything at once: the drifting frame with the 20 traffic cars and the dog following.
void BM_GameplayFrameDogDriftTraffic(benchmark::State& state) {
    RunDrifting(state, true);
}
BENCHMARK(BM_GameplayFrameDogDriftTraffic)->Iterations(kMeasuredFrames);

}  // namespace
