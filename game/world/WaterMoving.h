#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Renderer;
}

// Deadly water with a scrolling surface. The surface's texture offsets move by `speed` every
// frame. The player falling in (on foot or in the car) stops the vehicle camera, hides the HUD
// and shows "wasted"; three seconds of game time later comes the advert break and the dead
// panel.
class WaterMoving : public engine::Component {
  public:
    static constexpr float kRestartDelay = 3.0f;  // game seconds
    static constexpr int kBreakMs = 1000;

    engine::Vector2 speed;
    engine::Renderer* _renderer = nullptr;
    std::vector<std::string> textureParameters{"_MainTex"};
    engine::Vector2 offSet;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void CallRestart();

  private:
    engine::Routine Scroll();
    engine::Routine CallRestartRoutine();
};
