// The real gameplay scene, headless, in free mode: the player drives the first car down the road
// south of the park with the throttle held, the town's traffic (cars and pedestrians from the
// scene's spawners) round it. One benchmark times a whole 60 Hz frame and splits off the physics
// share; the other reports the process's peak resident memory after loading and 600 frames.
//
// The physics share: the Physics service's step cannot be timed inside a frame without touching
// the engine, so after the timed frames the same world's Physics::FixedStep (pose syncing, the
// Bullet step, contact events) is run and timed on its own, with no components' FixedUpdate
// around it; that cost, times the 50 Hz steps a 60 Hz frame holds on average (5/6), is the
// physics share, and the rest of the frame is the game's.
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
constexpr double kFixedStepsPerFrame = 50.0 / 60.0;
constexpr int kMeasuredFrames = 600;
constexpr int kPhysicsSteps = 60;  // short: bodies left without their drivers fall asleep

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Free mode, in the first car, pulling out of the parking strip onto the road and holding the
// throttle; top speed capped so 700 frames stay on the straight road, clear of the town wall.
struct DrivingTown {
    app::HeadlessSession session;
    bool ready = false;

    DrivingTown() {
        PrefsManager::SetGameMode("free");
        if (!session.LoadScene("ZVK_GamePlay")) return;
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
        session.RunFrames(33);  // straight again (the drift scorer switches counter-steering on)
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

    // Seconds per Physics service step of the world as it stands.
    double PhysicsStepSeconds() {
        engine::Physics& physics = session.world().Service<engine::Physics>();
        const auto start = Clock::now();
        for (int i = 0; i < kPhysicsSteps; ++i) physics.FixedStep();
        return Seconds(Clock::now() - start) / kPhysicsSteps;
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

void BM_GameplayFrame(benchmark::State& state) {
    DrivingTown town;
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
    const double physicsUs = town.PhysicsStepSeconds() * 1e6 * kFixedStepsPerFrame;
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = physicsUs;
    state.counters["game_us"] = frameUs - physicsUs;
    state.counters["ratio_to_baseline"] = frameUs / physicsUs;  // baseline: the bare physics
    state.counters["target_frame_us"] = kTargetFrameUs;
    state.counters["car_kmh"] = speedKmh;  // still driving at the end
    state.counters["traffic_cars"] = cars;
    state.counters["pedestrians"] = walkers;
}
BENCHMARK(BM_GameplayFrame)->Iterations(kMeasuredFrames);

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
