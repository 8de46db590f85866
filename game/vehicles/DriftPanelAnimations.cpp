/*
 * Builds two animator controllers and registers them in the shared library during static
 * initialisation. Each has an idle default state beside the states that code starts by name. Those
 * names come from DriftCanvasManager's constants, so the builders and the Play calls cannot drift
 * apart.
 */
#include "game/vehicles/DriftPanelAnimations.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/math/Color.h"
#include "game/vehicles/DriftCanvasManager.h"
#include "game/vehicles/DriftPointFade.h"

std::shared_ptr<const engine::AnimatorController> DriftPanelAnimations::BuildPointEnd() {
    auto controller = std::make_shared<engine::AnimatorController>(kPointEndName);
    controller->AddState(kIdleState);
    controller->AddState(DriftCanvasManager::kGoodState, kPointEndSeconds, false);
    controller->AddState(DriftCanvasManager::kBadState, kPointEndSeconds, false);
    controller->SetDefaultState(kIdleState);
    // Each call of the factory makes a new DriftPointFade, so the controller itself holds no
    // behaviour object; the colour is what tells the good state from the bad one.
    controller->AddBehaviourFactory(DriftCanvasManager::kGoodState, [] {
        return std::make_unique<DriftPointFade>(engine::Color::Green());
    });
    controller->AddBehaviourFactory(DriftCanvasManager::kBadState, [] {
        return std::make_unique<DriftPointFade>(engine::Color::Red());
    });
    return controller;
}

std::shared_ptr<const engine::AnimatorController> DriftPanelAnimations::BuildPulse() {
    auto controller = std::make_shared<engine::AnimatorController>(kPulseName);
    controller->AddState(kIdleState);
    controller->AddState(DriftCanvasManager::kPulseState, kPulseSeconds, false);
    controller->SetDefaultState(kIdleState);
    return controller;
}

namespace {
// Registered before any scene loads, like the component types.
[[maybe_unused]] const bool registered = [] {
    // The lambda is run for its side effect; its result only gives the constant something to hold.
    auto& library = engine::AnimatorControllerLibrary::Shared();
    library.Register(DriftPanelAnimations::BuildPointEnd());
    library.Register(DriftPanelAnimations::BuildPulse());
    return true;
}();
}  // namespace
