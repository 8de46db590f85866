/*
 * Starts a mission or level as soon as its object is enabled, along one of two paths. The plain
 * path puts up the objective and switches the checkpoint controller on directly. The cut-scene
 * path hides the HUD and the active camera, plays the director and schedules HideTimeline, which
 * brings them back and only then does what the plain path does at once. Later progress goes
 * through Nextobjective to the helper that _LevelProperties_Old also uses.
 */
#include "game/gameplay/_LevelProperties.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/CheckpointController.h"
#include "game/gameplay/MissionStartSupport.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"

HT_REFLECT(_LevelProperties, engine::Component) {
    using L = _LevelProperties;
    type.Field("PlayerPosition", &L::PlayerPosition);
    type.Field("TpsPosition", &L::TpsPosition);
    type.Field("LevelObjective", &L::LevelObjective);
    type.Field("LevelStatment", &L::LevelStatment);
    type.Field("Times", &L::Times);
    type.Field("LevelReward", &L::LevelReward);
    type.Field("currentobjective", &L::currentobjective);
    type.Field("isCutScene", &L::isCutScene);
    type.Field("CutSceneRoot", &L::CutSceneRoot);
    type.Field("Director", &L::Director);
    type.Field("checkpointController", &L::checkpointController);
    type.Field("freemode", &L::freemode);
    type.Field("IsUsetime", &L::IsUsetime);
    type.Field("IsCheckpoint", &L::IsCheckpoint);
    type.Method("Nextobjective", &L::Nextobjective);
    // StartWithCutScene passes this same string to Invoke, so a rename has to change both.
    type.Method("HideTimeline", &L::HideTimeline);
}

using namespace MissionStartSupport;

void _LevelProperties::OnEnable() {
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) SetShown(ui->Checkpointbar, IsCheckpoint);
    // Started without being awaited, so the first objective below is switched on without waiting
    // for the traffic delay of a cut-scene.
    StartCoroutine(StartRoutine());
    currentobjective = 0;
    if (!LevelObjective.empty() && LevelObjective.front()) LevelObjective.front()->SetActive(true);
}

engine::Routine _LevelProperties::StartRoutine() {
    if (isCutScene)
        co_await StartWithCutScene();
    else
        StartWithoutCutScene();
}

engine::Routine _LevelProperties::StartWithCutScene() {
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    SetShown(TimerObject(), false);
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->HideGamePlay();
    if (level) {
        SetShown(level->NavigationCanvas, false);
        SetShown(level->coinBar, false);
    }
    SetShown(CutSceneRoot, true);
    SetActiveCameraShown(false);
    engine::Time::SetTimeScale(1.0f);
    if (Director) Director->Play();
    // The HUD returns slightly before the director finishes: a duration of 10 seconds gives a call
    // after 9.1.
    Invoke("HideTimeline", (Director ? Director->duration : 0.0f) - kCutSceneEndLead);
    if (checkpointController) {
        // Stays off while the cut-scene plays; HideTimeline switches it back on.
        checkpointController->SetEnabled(false);
        co_await engine::Delay{kHideTrafficAfterMs};
        HideTraffic();
    }
    SetShown(TimerObject(), false);
}

void _LevelProperties::StartWithoutCutScene() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    // An empty statement leaves the text already in the panel, though ShowObjective is still
    // called with it.
    if (ui && ui->ObjectiveText && !LevelStatment.empty()) ui->ObjectiveText->text = LevelStatment;
    if (ui) ui->ShowObjective(LevelStatment);
    if (checkpointController) checkpointController->SetEnabled(true);
}

void _LevelProperties::HideTimeline() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (ui) ui->ShowGamePlay();
    SetShown(CutSceneRoot, false);
    // The start hid the timer unconditionally; it returns only for a mission that uses one.
    if (IsUsetime) SetShown(TimerObject(), true);
    if (level) {
        SetShown(level->NavigationCanvas, true);
        SetShown(level->coinBar, true);
    }
    SetActiveCameraShown(true);
    if (ui) ui->ShowObjective(LevelStatment);
    if (checkpointController) checkpointController->SetEnabled(true);
}

// The camera is chosen afresh at each call, so hiding and showing act on the same one only while
// the player stays on foot or stays in the car.
void _LevelProperties::SetActiveCameraShown(bool shown) {
    if (PlayerIsWalking()) {
        if (ZVK_LevelManager* level = ZVK_LevelManager::instace) SetShown(level->Tpscamera, shown);
    } else {
        SetShown(VehicleCameraObject(), shown);
    }
}

void _LevelProperties::Nextobjective() {
    NextObjective(LevelObjective, currentobjective, freemode, LevelReward);
}
