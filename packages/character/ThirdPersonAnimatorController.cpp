#include "packages/character/ThirdPersonAnimatorController.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLibrary.h"

std::shared_ptr<const engine::AnimatorController> ThirdPersonAnimatorController::Build() {
    auto controller = std::make_shared<engine::AnimatorController>(kName);
    controller->AddFloat("Speed")
        .AddFloat("MotionSpeed", 1.0f)
        .AddBool("Grounded", true)
        .AddBool("Jump")
        .AddBool("FreeFall")
        .AddBool("SitBike");  // the phone pose, set by the game
    controller->AddState("Locomotion");
    return controller;
}

namespace {
// Registered before any scene loads, like the component types.
[[maybe_unused]] const bool registered = [] {
    engine::AnimatorControllerLibrary::Shared().Register(ThirdPersonAnimatorController::Build());
    return true;
}();
}  // namespace
