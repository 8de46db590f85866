#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflection/CallList.h"

namespace engine {
class Collider;
}

// A level objective the player reaches: the first time something with one of `tags` enters
// this trigger, the level manager is told the objective is done (TaskCompleted), or, when the
// zone has calls of its own in `onReached` (the snow and desert series), those are made.
class LevelObjectiveZone : public engine::Component {
  public:
    std::vector<std::string> tags{"Player", "Vehicle"};
    engine::CallList onReached;

    void OnEnable() override { reached_ = false; }
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool reached_ = false;
};
