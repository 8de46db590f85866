/*
 * Builds one state graph for a dog and registers it three times at start-up with different stride
 * lengths. The float "Speed" moves the dog between standing, walking and running, while "Fetch"
 * and "Jump" can interrupt any state and lead back through Sit or Idle.
 */
#include "game/player/DogAnimatorController.h"

#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "game/player/BoredBehaviour.h"

std::shared_ptr<const engine::AnimatorController> DogAnimatorController::Build(
    std::string_view name, float stepSeconds) {
    auto c = std::make_shared<engine::AnimatorController>(std::string(name));
    c->AddFloat("Speed").AddTrigger("Jump").AddBool("Fetch").AddFloat(BoredBehaviour::kParameter);
    c->AddState("Idle", kIdleLoopSeconds);
    c->AddState("Walk", stepSeconds);
    // A stride of 0.45 s gives running and fetching loops of 0.3 s.
    c->AddState("Run", stepSeconds * 2.0f / 3.0f);
    c->AddState("Fetch", stepSeconds * 2.0f / 3.0f);
    c->AddState("Sit", kSitSeconds, /*loop=*/false);
    c->AddState("Jump", 0.5f, /*loop=*/false);
    c->AddBehaviourFactory(
        "Idle", [] { return std::make_unique<BoredBehaviour>(kTimeUntilBored, kBoredAnimations); });

    // "Fetch" stays true for the whole errand, so a transition to itself would keep restarting the
    // state.
    c->AddAnyStateTransition("Fetch").If("Fetch").canTransitionToSelf = false;
    c->AddAnyStateTransition("Jump").IfTrigger("Jump").canTransitionToSelf = false;
    c->AddTransition("Fetch", "Sit").IfNot("Fetch");
    // A speed of 2 passes both this test and the next, so the stricter one is listed first.
    c->AddTransition("Sit", "Run").Greater("Speed", 1.5f);
    c->AddTransition("Sit", "Walk").Greater("Speed", 0.5f);
    c->AddTransition("Sit", "Idle").ExitTime(1.0f);
    c->AddTransition("Jump", "Idle").ExitTime(1.0f);
    c->AddTransition("Idle", "Run").Greater("Speed", 1.5f);
    c->AddTransition("Idle", "Walk").Greater("Speed", 0.5f);
    c->AddTransition("Walk", "Run").Greater("Speed", 1.5f);
    c->AddTransition("Walk", "Idle").Less("Speed", 0.5f);
    // Standing still is below both limits, so Idle is listed before Walk.
    c->AddTransition("Run", "Idle").Less("Speed", 0.5f);
    c->AddTransition("Run", "Walk").Less("Speed", 1.5f);
    return c;
}

namespace {
// Registered before any scene loads, like the component types.
[[maybe_unused]] const bool registered = [] {
    auto& library = engine::AnimatorControllerLibrary::Shared();
    library.Register(DogAnimatorController::Build(DogAnimatorController::kSmall, 0.45f));
    library.Register(DogAnimatorController::Build(DogAnimatorController::kMedium, 0.55f));
    library.Register(DogAnimatorController::Build(DogAnimatorController::kLarge, 0.7f));
    return true;
}();
}  // namespace
