#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
class PlayableDirector;
class Transform;
}  // namespace engine
class CheckpointController;

// A mission or level start that leaves the countdown alone: the scene says whether its timer
// and checkpoint counter are shown. It starts at once on activation, with or without an
// opening cut-scene. Nothing else in the game looks it up.
class _LevelProperties : public engine::Component {
  public:
    engine::Transform* PlayerPosition = nullptr;
    engine::Transform* TpsPosition = nullptr;
    std::vector<engine::GameObject*> LevelObjective;
    std::string LevelStatment;
    float Times = 0.0f;
    int LevelReward = 0;
    int currentobjective = 0;
    bool isCutScene = false;
    engine::GameObject* CutSceneRoot = nullptr;
    engine::PlayableDirector* Director = nullptr;
    CheckpointController* checkpointController = nullptr;
    bool freemode = false;
    bool IsUsetime = false;     // the end of the cut-scene shows the timer
    bool IsCheckpoint = false;  // the checkpoint counter is shown

    static constexpr float kCutSceneEndLead = 0.9f;
    static constexpr int kHideTrafficAfterMs = 1000;

    void OnEnable() override;
    void Nextobjective();
    void HideTimeline();

  private:
    engine::Routine StartRoutine();
    engine::Routine StartWithCutScene();
    void StartWithoutCutScene();
    void SetActiveCameraShown(bool shown);
};
