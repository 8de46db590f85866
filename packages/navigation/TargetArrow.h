#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// A 3D arrow that points from `origin` (null: where the arrow stands) towards `target`.
// With followOrigin it rides `offset` above the origin. It turns about the vertical only
// when flatten is set, snaps to its heading unless turnSpeed (degrees per second) is given,
// and hides its visual (arrowVisual, else its first child) when there is no target or the
// target is within hideDistance of the origin.
class TargetArrow : public engine::Component {
  public:
    engine::Transform* target = nullptr;
    engine::Transform* origin = nullptr;
    engine::GameObject* arrowVisual = nullptr;
    bool followOrigin = true;
    engine::Vector3 offset{0.0f, 2.5f, 0.0f};
    float hideDistance = 5.0f;
    bool flatten = true;
    float turnSpeed = 0.0f;

    bool visible() const { return visible_; }
    // Distance from the origin to the target, flat when flatten is set; 0 without a target.
    float targetDistance() const;

    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    void LateUpdate() override;

  private:
    engine::Vector3 OriginPosition() const;
    void Aim(engine::Vector3 direction);
    void SetVisible(bool shown);

    bool visible_ = true;
};
