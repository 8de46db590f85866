// The physics step and ray casts, each measured against a baseline in the same run:
// - one fixed step with 50 moving bodies among 200 static colliders, against the same world
//   frame with those 50 bodies asleep (so the ratio is what moving bodies cost on top of an
//   idle scene's bookkeeping: transform checks of every collider, broadphase, event pass);
// - 1,000 ray casts into that scene, against 1,000 casts into an empty world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

constexpr int kMovingBodies = 50;
constexpr int kStaticColliders = 200;
constexpr int kRays = 1000;

// A closed 40 m arena (4 walls, floor, roof) with 194 pillars, and 50 balls flying about in
// it without gravity, bouncing off everything without losing speed.
struct Arena {
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(clock);
    std::vector<engine::Rigidbody*> balls;

    explicit Arena(bool withScene) {
        if (!withScene) return;
        engine::Physics::SetGravity(Vector3::Zero());
        Wall({0, -0.5f, 0}, {40, 1, 40});
        Wall({0, 10.5f, 0}, {40, 1, 40});
        Wall({-20.5f, 5, 0}, {1, 10, 40});
        Wall({20.5f, 5, 0}, {1, 10, 40});
        Wall({0, 5, -20.5f}, {40, 10, 1});
        Wall({0, 5, 20.5f}, {40, 10, 1});
        for (int i = 0; i < kStaticColliders - 6; ++i)
            Wall({-18.0f + 2.6f * (i % 14), 5, -18.0f + 2.6f * static_cast<float>(i / 14)},
                 {0.4f, 10, 0.4f});
        for (int i = 0; i < kMovingBodies; ++i) {
            engine::GameObject& o = world->CreateObject("Ball");
            o.transform().SetPosition({-16.7f + 2.6f * (i % 13), 1.0f + 0.8f * (i % 11),
                                       -16.7f + 2.6f * static_cast<float>(i / 13)});
            auto& sphere = o.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.3f;
            sphere.bounciness = 1.0f;
            sphere.friction = 0.0f;
            auto& body = o.AddComponent<engine::Rigidbody>();
            body.angularDrag = 0.0f;
            body.SetVelocity(
                {3.0f + 0.1f * i, 0.5f * static_cast<float>(i % 5) - 1.0f, 2.0f - 0.07f * i});
            balls.push_back(&body);
        }
        Frame();
    }
    void Wall(Vector3 position, Vector3 size) {
        engine::GameObject& o = world->CreateObject("Wall");
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.bounciness = 1.0f;
        box.friction = 0.0f;
    }
    void Frame() {
        clock.AdvanceMicros(20000);  // exactly one fixed step
        world->Step();
    }
};

double SecondsPerFrame(Arena& arena, int frames) {
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) arena.Frame();
    return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

void BM_PhysicsStep50Moving200Static(benchmark::State& state) {
    Arena asleep(true);
    for (engine::Rigidbody* ball : asleep.balls) ball->Sleep();
    double baseline = SecondsPerFrame(asleep, 500);
    asleep.world.reset();

    Arena arena(true);
    double measured = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        arena.Frame();
        measured += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double perStep = measured / static_cast<double>(state.iterations());
    state.counters["step_us"] = perStep * 1e6;
    state.counters["asleep_step_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perStep / baseline;
}
BENCHMARK(BM_PhysicsStep50Moving200Static);

// 1,000 rays from the arena's middle fanning out level, each to a wall or pillar.
double SecondsFor1000Rays(int& hits) {
    auto start = Clock::now();
    hits = 0;
    engine::RaycastHit hit;
    for (int i = 0; i < kRays; ++i) {
        float angle = 6.2831853f * static_cast<float>(i) / kRays;
        Vector3 direction{std::cos(angle), 0.05f, std::sin(angle)};
        hits += engine::Physics::Raycast({0.3f, 2.0f, 0.3f}, direction, hit, 60.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hit);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Raycasts1000(benchmark::State& state) {
    double baseline = 0;
    {
        Arena empty(false);
        int hits = 0;
        for (int i = 0; i < 20; ++i) baseline += SecondsFor1000Rays(hits) / 20;
    }
    Arena arena(true);
    double measured = 0;
    int hits = 0;
    for (auto _ : state) measured += SecondsFor1000Rays(hits);
    double perBatch = measured / static_cast<double>(state.iterations());
    state.counters["batch_us"] = perBatch * 1e6;
    state.counters["empty_world_batch_us"] = baseline * 1e6;
    state.counters["hits"] = hits;
    state.counters["ratio_to_baseline"] = perBatch / baseline;
}
BENCHMARK(BM_Raycasts1000);

}  // namespace
