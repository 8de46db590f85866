#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Switches a mission start zone on while the player is near it and off when far, looking
// every 3 seconds of game time rather than every frame.
class MissionActivator : public engine::Component {
  public:
    static constexpr float kCheckInterval = 3.0f;

    engine::GameObject* Mission = nullptr;  // the start zone
    float timeCheck = kCheckInterval;
    engine::Transform* Player = nullptr;
    float Distance = 0.0f;
    float DistanceToShowMission = 0.0f;

    void Update() override;

    // The body the player moves now: the car when driving, the character when walking;
    // otherwise (or without a game manager) `previous`.
    static engine::Transform* CurrentPlayerBody(engine::Transform* previous);
};
