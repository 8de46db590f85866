#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The burst a checkpoint plays when it is passed: Num copies of BurstTemplate scattered around
// the checkpoint with random turns, each pushed along its own forward direction and gone after
// LifeTimeObject seconds of game time.
class CheckpointEffect : public engine::Component {
  public:
    engine::GameObject* BurstTemplate = nullptr;  // no burst without it
    int Num = 0;
    float Scale = 0.7f;
    float LifeTimeObject = 2.0f;
    float ForewordforceSpeed = 2.0f;
    bool RandomScale = false;

    void PlayerMe();

  private:
    void SpawnOne();
};
