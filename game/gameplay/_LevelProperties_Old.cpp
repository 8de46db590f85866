#include "game/gameplay/_LevelProperties_Old.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/CheckpointController.h"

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
}

void _LevelProperties_Old::OnEnable() {
    StartCoroutine(StartObjectives());
}

engine::Routine _LevelProperties_Old::StartObjectives() {
    // Real time: the placement at the start happens in the same frame, whatever the time scale.
    co_await engine::WaitForSecondsRealtime{0.005f};
    // A cut-scene keeps the chain stopped; its end starts it.
    if (checkpointController) checkpointController->SetEnabled(!isCutScene);
    currentobjective = 0;
    if (!LevelObjective.empty() && LevelObjective.front()) LevelObjective.front()->SetActive(true);
}

void _LevelProperties_Old::Nextobjective() {
    ++currentobjective;
    if (currentobjective >= static_cast<int>(LevelObjective.size())) {
        if (showComplete) showComplete();
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + LevelReward);
        return;
    }
    HideObjectives();
    if (freemode) {
        --currentobjective;
        return;
    }
    if (engine::GameObject* next = LevelObjective[currentobjective]) next->SetActive(true);
}

void _LevelProperties_Old::HideObjectives() {
    for (engine::GameObject* objective : LevelObjective)
        if (objective) objective->SetActive(false);
}
