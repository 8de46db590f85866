#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// A level objective the player reaches: the first time something with one of `tags` enters
// this trigger, the level manager is told the objective is done (TaskCompleted).
class LevelObjectiveZone : public engine::Component {
  public:
    std::vector<std::string> tags{"Player", "Vehicle"};

    void OnEnable() override { reached_ = false; }
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool reached_ = false;
};
