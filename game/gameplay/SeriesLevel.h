#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// One level of the snow or desert series: where the car and the walking character start, the
// statement, the time limit, the reward and the objectives reached one after another. The
// series manager plays it; the level itself only holds what the scene gives it.
class SeriesLevel : public engine::Component {
  public:
    engine::Transform* PlayerPosition = nullptr;  // the car's start
    engine::Transform* TpsPosition = nullptr;     // the character's and dog's start
    std::vector<engine::GameObject*> LevelObjective;
    std::string LevelStatment;
    float Times = 0.0f;   // time limit, seconds
    int LevelReward = 0;  // coins paid when the last objective is reached
};
