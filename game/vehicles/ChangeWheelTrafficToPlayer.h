#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Swaps a traffic car between its traffic body and the body the player drives.
class ChangeWheelTrafficToPlayer : public engine::Component {
  public:
    // The open world's mission triggers (shown only while the player drives); filled by the
    // open-world missions, null until then.
    static inline engine::GameObject* (*allMissionTriggers)() = nullptr;

    engine::GameObject* TrafficCarCollider = nullptr;
    engine::GameObject* PlayerCarCollider = nullptr;
    engine::GameObject* PlayerCarWheel = nullptr;
    engine::GameObject* TrafficCarBody = nullptr;
    engine::GameObject* PlayerCarBody = nullptr;

    void ChangeToPlayer();
    void ChangeToAI();

  private:
    void ShowPlayerCar(bool player);
};
