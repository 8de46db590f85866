// The vehicle controller's cost per fixed step, against a baseline in the same run: one step
// with 20 cars driving circles on a flat ground (wheel rays, suspension, friction, stabiliser
// bars, drift readings), against the same world with the 20 cars parked, engine off and
// asleep (so the ratio is what driving costs on top of a scene holding 20 idle cars).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarWheel.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

constexpr int kCars = 20;

struct CarPark {
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(clock);
    std::vector<CarController*> cars;

    explicit CarPark(bool driving) {
        engine::GameObject& ground = world->CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {800, 1, 800};
        for (int i = 0; i < kCars; ++i)
            cars.push_back(&Car({-160.0f + 80.0f * (i % 5), 1, -120.0f + 80.0f * (i / 5)}));
        for (int i = 0; i < 50; ++i) Frame();  // on their wheels
        for (CarController* car : cars) {
            if (driving) {
                car->SetInputs(0.3f, 0, 1.0f, false);  // circles well clear of each other
            } else {
                car->KillEngine();
                car->body()->Sleep();
            }
        }
        for (int i = 0; i < 100; ++i) Frame();
    }
    CarController& Car(Vector3 position) {
        engine::GameObject& car = world->CreateObject("Car");
        car.transform().SetPosition(position);
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 1200.0f;
        CarController& controller = car.AddComponent<CarController>();
        const Vector3 spots[] = {{-0.8f, -0.2f, 1.35f},
                                 {0.8f, -0.2f, 1.35f},
                                 {-0.8f, -0.2f, -1.35f},
                                 {0.8f, -0.2f, -1.35f}};
        CarWheel** slots[] = {&controller.frontLeftWheel, &controller.frontRightWheel,
                              &controller.rearLeftWheel, &controller.rearRightWheel};
        for (int w = 0; w < 4; ++w) {
            engine::GameObject& wheel = world->CreateObject("Wheel", &car);
            wheel.transform().SetLocalPosition(spots[w]);
            *slots[w] = &wheel.AddComponent<CarWheel>();
            world->CreateObject("Visible", &wheel);
        }
        return controller;
    }
    void Frame() {
        clock.AdvanceMicros(20000);  // exactly one fixed step
        world->Step();
    }
};

void BM_VehicleStep20Driving(benchmark::State& state) {
    CarPark parked(false);
    auto start = Clock::now();
    constexpr int kBaselineFrames = 2000;
    for (int i = 0; i < kBaselineFrames; ++i) parked.Frame();
    double baseline = std::chrono::duration<double>(Clock::now() - start).count() / kBaselineFrames;
    parked.world.reset();

    CarPark driving(true);
    double measured = 0;
    for (auto _ : state) {
        auto frameStart = Clock::now();
        driving.Frame();
        measured += std::chrono::duration<double>(Clock::now() - frameStart).count();
    }
    double perStep = measured / static_cast<double>(state.iterations());
    float slowest = 1e9f;
    for (CarController* car : driving.cars) slowest = std::min(slowest, car->speed());
    state.counters["step_us"] = perStep * 1e6;
    state.counters["parked_step_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perStep / baseline;
    state.counters["slowest_kmh"] = slowest;  // every car still drives at the end
}
BENCHMARK(BM_VehicleStep20Driving);

}  // namespace
