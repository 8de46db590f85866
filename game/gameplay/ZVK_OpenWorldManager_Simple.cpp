/*
 * Runs a scene's opening cut-scene when isCutScene is set: Start shows the cut-scene root, plays
 * the director and hides the HUD, and a delayed HideTimeline hides the root, sets the on-foot
 * camera's view distance and brings the HUD back. With isCutScene off, Start returns at once and
 * touches neither the HUD nor the camera.
 */
#include "game/gameplay/ZVK_OpenWorldManager_Simple.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/SystemInfo.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"

HT_REFLECT(ZVK_OpenWorldManager_Simple, engine::Component) {
    using M = ZVK_OpenWorldManager_Simple;
    type.Field("CarPostiom", &M::CarPostiom);
    type.Field("TpsPosition", &M::TpsPosition);
    type.Field("isCutScene", &M::isCutScene);
    type.Field("CutSceneRoot", &M::CutSceneRoot);
    type.Field("Director", &M::Director);
    type.Method("HideTimeline", &M::HideTimeline);
}

void ZVK_OpenWorldManager_Simple::Awake() {
    Instance = this;
}

void ZVK_OpenWorldManager_Simple::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ZVK_OpenWorldManager_Simple::Start() {
    if (!isCutScene) return;
    engine::Time::SetTimeScale(1.0f);
    if (CutSceneRoot) CutSceneRoot->SetActive(true);
    if (Director) Director->Play();
    // A 10-second timeline is hidden after 9.1 seconds, while its last part is still playing.
    Invoke("HideTimeline", (Director ? Director->duration : 0.0f) - kCutSceneEndLead);
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->HideGamePlay();
}

void ZVK_OpenWorldManager_Simple::HideTimeline() {
    if (CutSceneRoot) CutSceneRoot->SetActive(false);
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (level && level->Tpscamera)
        if (auto* camera = level->Tpscamera->GetComponentInChildren<engine::Camera>(true))
            camera->farClipPlane = FarClipFor(engine::SystemInfo::systemMemorySize());
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->ShowGamePlay();
}

// The bounds are exclusive: 3501 MB gives 250, but 3500 MB gives 200. At 1200 MB or less, zero
// included, the result is 100.
float ZVK_OpenWorldManager_Simple::FarClipFor(int memoryMb) {
    if (memoryMb > 3500) return 250.0f;
    if (memoryMb > 2500) return 200.0f;
    if (memoryMb > 1200) return 150.0f;
    return 100.0f;
}
