#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Falling snow round the camera: small unlit flakes in a box centred on `follow`, drifting
// down in game time and wrapping round the box, so the player always stands in the middle
// of it. Seeded, so every run shows the same snow.
class SnowFall : public engine::Component {
  public:
    engine::Transform* follow = nullptr;
    int flakes = 300;
    int seed = 1;
    engine::Vector3 area{40.0f, 18.0f, 40.0f};  // the box round `follow`, metres
    float fallSpeed = 2.2f;                     // metres per second
    float drift = 0.6f;                         // sideways sway, metres per second
    float flakeSize = 0.09f;
    std::string materialName;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int flakeCount() const { return static_cast<int>(flakes_.size()); }

  private:
    struct Flake {
        engine::GameObject* object;
        engine::Vector3 position;  // in the world
        float phase;
    };
    engine::Vector3 Centre() const;
    static float Wrap(float value, float size);

    std::vector<Flake> flakes_;
    float clock_ = 0.0f;
};
