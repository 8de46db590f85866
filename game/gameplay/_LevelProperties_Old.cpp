/*
 * Starts a mission that has a countdown, and hands the scene back to play when its opening
 * cut-scene ends or is cut short. Enabling it leads, after a brief wait, into one of two paths:
 * one releases the car and shows the objective straight away, the other hides the cameras and the
 * HUD, plays the director and leaves a delayed HideTimeline pending. That pending call marks the
 * cut-scene as running, and OnDisable relies on it to decide whether there is anything to undo.
 * Both paths set the timer from Times.
 */
#include "game/gameplay/_LevelProperties_Old.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/CheckpointController.h"
#include "game/gameplay/MissionStartSupport.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"

HT_REFLECT(_LevelProperties_Old, engine::Component) {
    using L = _LevelProperties_Old;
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
    type.Method("Nextobjective", &L::Nextobjective);
    // Invoke, IsInvoking and CancelInvoke all use this string, so it has to change together with
    // them.
    type.Method("HideTimeline", &L::HideTimeline);
}

using namespace MissionStartSupport;

void _LevelProperties_Old::OnEnable() {
    StartCoroutine(StartLevel());
}

void _LevelProperties_Old::OnDisable() {
    // A mission ended during its cut-scene (exit, fail, restart) must not bring its HUD back
    // later; the cameras the cut-scene took away come back at once.
    if (!IsInvoking("HideTimeline")) return;
    // Left pending, the call would show the HUD, timer and checkpoint counter and release the car
    // for a mission that is no longer active.
    CancelInvoke("HideTimeline");
    SetShown(CutSceneRoot, false);
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) SetShown(ui->CutScene, false);
    ShowActiveCamera();
}

engine::Routine _LevelProperties_Old::StartLevel() {
    // Real time: the placement at the start happens in the same frame, whatever the time scale.
    co_await engine::Delay{5};
    // Runs beside this routine instead of being awaited, so the first objective appears without
    // waiting for the traffic delay inside the start.
    StartCoroutine(StartRoutine());
    currentobjective = 0;
    if (!LevelObjective.empty() && LevelObjective.front()) LevelObjective.front()->SetActive(true);
}

engine::Routine _LevelProperties_Old::StartRoutine() {
    if (isCutScene)
        co_await StartWithCutScene();
    else
        co_await StartWithoutCutScene();
}

engine::Routine _LevelProperties_Old::StartWithCutScene() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (level) {
        SetShown(level->NavigationCanvas, false);
        SetShown(level->coinBar, false);
    }
    SetShown(CutSceneRoot, true);
    if (level) {
        // Both cameras go off whichever one is in use; ShowActiveCamera later turns on just the
        // one that fits the player's mode at that moment.
        SetShown(level->Tpscamera, false);
        SetShown(VehicleCameraObject(), false);
    }
    engine::Time::SetTimeScale(1.0f);
    if (Director) Director->Play();
    SetShown(TimerObject(), false);
    if (!Director)
        engine::Log::Warning(gameObject().Path() +
                             ": _LevelProperties_Old has isCutScene but no Director; the "
                             "cut-scene ends at once");
    // Ends the cut-scene kCutSceneEndLead seconds before the director does, so the HUD is back by
    // its last moments.
    Invoke("HideTimeline", (Director ? Director->duration : 0.0f) - kCutSceneEndLead);
    if (ui) ui->HideGamePlay();
    if (checkpointController) {
        checkpointController->SetEnabled(false);
        // Holds back the lines below: with a checkpoint controller the countdown starts only after
        // this wait, without one it starts immediately.
        co_await HideTrafficAfterWait();
    }
    // The countdown runs from here; its display waits for the end of the cut-scene.
    if (ZVK_TimeController* timer = ZVK_TimeController::Instance) timer->UpdateTimer(Times);
    SetShown(TimerObject(), false);
    if (ui) SetShown(ui->Checkpointbar, false);
}

engine::Routine _LevelProperties_Old::StartWithoutCutScene() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    // Accepting shows the cut-scene panel for every mission; without a cut-scene it would lie
    // over the HUD and take its taps.
    if (ui) SetShown(ui->CutScene, false);
    // The loading screen left the car held; with no cut-scene to end, the start lets it go.
    ReleaseDrivenCar();
    // An empty statement keeps the text already in the panel; ShowObjective below is called either
    // way.
    if (ui && ui->ObjectiveText && !LevelStatment.empty()) ui->ObjectiveText->text = LevelStatment;
    if (ZVK_TimeController* timer = ZVK_TimeController::Instance) timer->UpdateTimer(Times);
    if (ui) {
        ui->ShowObjective(LevelStatment);
        SetShown(ui->Checkpointbar, true);
    }
    if (checkpointController) {
        // Enabled ahead of the wait, so checkpoints are active while the traffic is still visible.
        checkpointController->SetEnabled(true);
        co_await HideTrafficAfterWait();
    }
}

// The delay counts real time, so a changed time scale neither stretches nor shortens it. Both
// start paths await this routine, and whatever they place after it runs once the traffic is
// hidden.
engine::Routine _LevelProperties_Old::HideTrafficAfterWait() {
    co_await engine::Delay{kHideTrafficAfterMs};
    HideTraffic();
}

// Counterpart of StartWithCutScene, reached only through its delayed call. It restores what that
// routine hid and turns the checkpoint controller back on.
void _LevelProperties_Old::HideTimeline() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (ui) {
        SetShown(ui->CutScene, false);
        ui->ShowGamePlay();
    }
    SetShown(CutSceneRoot, false);
    // Only the display returns here; the countdown itself was set going by the start routine, so
    // part of Times may already be used up.
    SetShown(TimerObject(), true);
    if (level) {
        SetShown(level->NavigationCanvas, true);
        SetShown(level->coinBar, true);
    }
    ShowActiveCamera();
    if (ui) SetShown(ui->Checkpointbar, true);
    if (checkpointController) checkpointController->SetEnabled(true);
    // The plain path releases the car at its start; after a cut-scene the car stays held until
    // this point.
    ReleaseDrivenCar();
}

// Does nothing without a level manager, not even for the vehicle camera, which matches the start,
// where both cameras are hidden only if the manager exists.
void _LevelProperties_Old::ShowActiveCamera() {
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level) return;
    if (PlayerIsWalking())
        SetShown(level->Tpscamera, true);
    else
        SetShown(VehicleCameraObject(), true);
}

void _LevelProperties_Old::Nextobjective() {
    // The mission supplies just its own list, position, mode flag and reward; the rules for moving
    // on are in the shared helper, so changing them there affects _LevelProperties too.
    NextObjective(LevelObjective, currentobjective, freemode, LevelReward);
}
