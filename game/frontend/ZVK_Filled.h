#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

// A stat bar that fills up to its end point at 60 percent points per second of game time.
class ZVK_Filled : public engine::Component {
  public:
    float stratpoint = 0.0f;
    int endpoint = 50;
    engine::Image* image = nullptr;

    void SetEndpoint(int endpoint);
    void Update() override;
    void OnDisable() override;
};
