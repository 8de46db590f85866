#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A plain objective list: on activation it shows the current objective (the list shuffled
// first in free mode); the last one done opens the complete screen. Nothing else in the game
// looks it up.
class ZVK_LevelProperties : public engine::Component {
  public:
    engine::Transform* PlayerPosition = nullptr;
    std::vector<engine::GameObject*> LevelObjective;
    engine::Transform* DropPosition = nullptr;
    std::string LevelStatment;
    float Time = 0.0f;
    int currentobjective = 0;
    bool freemode = false;

    void OnEnable() override;
    void Nextobjective();

  private:
    void ShuffleObjectives();
};
