// The real gameplay scene, headless, in free mode, on foot: the player walks west along the
// park's south sidewalk with the companion dog following at its side (and, in the baseline, with
// the dog switched off, as while driving). Times a whole 60 Hz frame both ways; the difference
// is what the dog costs: following, its ground probe, the obstacle grid and its pose.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflection/Value.h"
#include "game/core/PrefsManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWalker = "Player/Characters/Sam";
constexpr int kMeasuredFrames = 600;
constexpr double kTargetDogUs = 50.0;

struct WalkingTown {
    app::HeadlessSession session;
    bool ready = false;

    explicit WalkingTown(bool withDog) {
        PrefsManager::SetGameMode("free");
        PrefsManager::SetRateUs(1.0f);
        if (!session.LoadScene("ZVK_GamePlay")) return;
        session.RunFrames(2);
        engine::GameObject* dog = session.FindObject("Dog");
        if (!dog || !session.FindObject(kWalker)) return;
        dog->SetActive(withDog);
        // The camera looks south from the start: "left" on the stick walks west.
        session.SetField(kWalker, "ThirdPersonInput.move", engine::Value(engine::Vector2{-1, 0}));
        session.RunFrames(60);
        ready = true;
    }
};

void RunWalk(benchmark::State& state, bool withDog) {
    WalkingTown town(withDog);
    if (!town.ready) {
        state.SkipWithError("ZVK_GamePlay did not load");
        return;
    }
    engine::GameObject* walker = town.session.FindObject(kWalker);
    engine::GameObject* dog = town.session.FindObject("Dog");
    const engine::Vector3 from = walker->transform().position();
    double measured = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        town.session.RunFrames(1);
        measured += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["frame_us"] = measured / static_cast<double>(state.iterations()) * 1e6;
    const engine::Vector3 to = walker->transform().position();
    state.counters["walked_m"] = engine::Vector3::Distance(from, to);
    if (withDog)
        state.counters["dog_gap_m"] = engine::Vector3::Distance(dog->transform().position(), to);
}

void BM_GameplayFrameDogFollowing(benchmark::State& state) {
    RunWalk(state, true);
    state.counters["target_dog_us"] = kTargetDogUs;
}
BENCHMARK(BM_GameplayFrameDogFollowing)->Iterations(kMeasuredFrames);

void BM_GameplayFrameWithoutDog(benchmark::State& state) {
    RunWalk(state, false);
}
BENCHMARK(BM_GameplayFrameWithoutDog)->Iterations(kMeasuredFrames);

}  // namespace
