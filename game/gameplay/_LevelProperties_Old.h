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

// One mission of the open world or one level of level mode 0: where the car and the walking
// character start, the statement shown to the player, the time limit, an optional opening
// cut-scene, the checkpoint chain and the objectives one after another. Activating it starts
// it: the countdown, the checkpoint counter and the chain (held stopped while a cut-scene
// plays), then the first objective once the player has been placed.
class _LevelProperties_Old : public engine::Component {
  public:
    engine::Transform* PlayerPosition = nullptr;  // the car's start
    engine::Transform* TpsPosition = nullptr;     // the character's, dog's and camera's start
    std::vector<engine::GameObject*> LevelObjective;
    std::string LevelStatment;
    float Times = 0.0f;  // time limit in seconds
    int LevelReward = 0;
    int currentobjective = 0;
    bool isCutScene = false;
    engine::GameObject* CutSceneRoot = nullptr;
    engine::PlayableDirector* Director = nullptr;
    CheckpointController* checkpointController = nullptr;  // may be absent
    bool freemode = false;

    // The cut-scene ends this long before its timeline does.
    static constexpr float kCutSceneEndLead = 0.9f;
    static constexpr int kHideTrafficAfterMs = 1000;

    void OnEnable() override;
    void OnDisable() override;
    // The active objective is done: the next one, or the complete screen and the reward.
    void Nextobjective();
    // Ends the opening cut-scene (a delayed call): the HUD, the timer and the chain start.
    void HideTimeline();

  private:
    engine::Routine StartLevel();
    engine::Routine StartRoutine();
    engine::Routine StartWithCutScene();
    engine::Routine StartWithoutCutScene();
    engine::Routine HideTrafficAfterWait();
    void ShowActiveCamera();
};
