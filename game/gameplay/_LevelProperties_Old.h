#pragma once

#include <functional>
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
// character start, the statement shown to the player, the objectives one after another.
// Activating it starts the objectives and the checkpoint chain (held stopped while a cut-scene
// is set): the first objective shows once the level manager has placed the player. The rest of
// the start (cut-scene, countdown) arrives with the missions.
class _LevelProperties_Old : public engine::Component {
  public:
    engine::Transform* PlayerPosition = nullptr;  // the car's start
    engine::Transform* TpsPosition = nullptr;     // the character's, dog's and camera's start
    std::vector<engine::GameObject*> LevelObjective;
    std::string LevelStatment;
    float Times = 0.0f;
    int LevelReward = 0;
    int currentobjective = 0;
    bool isCutScene = false;
    engine::GameObject* CutSceneRoot = nullptr;
    engine::PlayableDirector* Director = nullptr;
    CheckpointController* checkpointController = nullptr;  // may be absent
    bool freemode = false;

    // The complete screen, shown when the last objective is done; skipped while empty.
    static inline std::function<void()> showComplete;

    void OnEnable() override;
    // The active objective is done: the next one, or the complete screen and the reward.
    void Nextobjective();

  private:
    engine::Routine StartObjectives();
    void HideObjectives();
};
