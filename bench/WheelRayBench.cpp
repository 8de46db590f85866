// Wheel rays against the real town, the exact ground test against Bullet's ray test in the
// same run: 80 rays (20 cars' wheels) from half a metre above the road down past its underside,
// spread along the roads, with the gameplay scene's traffic and props in the world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/World.h"
#include "engine/physics/WheelGroundProbe.h"
#include "game/core/PrefsManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;
using engine::WheelGroundProbe;

constexpr int kRays = 80;
constexpr int kBaselineRounds = 2000;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Ray {
    Vector3 from, to;
};

// Along the six east-west roads and the six north-south ones, lanes and parking strips.
std::vector<Ray> WheelRays() {
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        const float centre = -180.0f + 72.0f * static_cast<float>(i % 6);
        const float across = (i % 4) * 3.0f - 4.5f;
        const float along = -170.0f + 4.3f * static_cast<float>(i);
        const bool eastWest = (i / 6) % 2 == 0;
        const float x = eastWest ? along : centre + across;
        const float z = eastWest ? centre + across : along;
        rays.push_back({{x, 0.55f, z}, {x, -0.1f, z}});
    }
    return rays;
}

int CastAll(engine::World& world, const std::vector<Ray>& rays, WheelGroundProbe::Method method) {
    int hits = 0;
    WheelGroundProbe::Contact contact;
    for (const Ray& ray : rays)
        hits += WheelGroundProbe::Cast(world, ray.from, ray.to, method, contact);
    return hits;
}

void BM_WheelRays80Town(benchmark::State& state) {
    PrefsManager::SetGameMode("free");
    app::HeadlessSession session;
    if (!session.LoadScene("ZVK_GamePlay")) {
        state.SkipWithError("ZVK_GamePlay did not load");
        return;
    }
    session.RunFrames(120);  // traffic out on the roads
    engine::World& world = session.world();
    const std::vector<Ray> rays = WheelRays();
    int hits = 0;
    const auto exactStart = Clock::now();
    for (auto _ : state) {
        hits = CastAll(world, rays, WheelGroundProbe::Method::Exact);
        benchmark::DoNotOptimize(hits);
    }
    const double exactUs =
        Micros(Clock::now() - exactStart) / static_cast<double>(state.iterations());
    const auto bulletStart = Clock::now();
    int bulletHits = 0;
    for (int i = 0; i < kBaselineRounds; ++i) {
        bulletHits = CastAll(world, rays, WheelGroundProbe::Method::BulletRay);
        benchmark::DoNotOptimize(bulletHits);
    }
    const double bulletUs = Micros(Clock::now() - bulletStart) / kBaselineRounds;
    state.counters["exact_us"] = exactUs;
    state.counters["bullet_ray_us"] = bulletUs;  // the baseline: Bullet's ray test
    state.counters["ratio_to_baseline"] = exactUs / bulletUs;
    state.counters["exact_hits"] = hits;
    state.counters["bullet_ray_hits"] = bulletHits;
    state.counters["rays"] = kRays;
}
BENCHMARK(BM_WheelRays80Town)->Unit(benchmark::kMicrosecond);

}  // namespace
