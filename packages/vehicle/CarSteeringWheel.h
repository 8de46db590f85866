#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

// The on-screen steering wheel: a finger (or the mouse) that goes down on its rectangle turns
// it by dragging around its centre, up to maxWheelAngle either way; let go, it springs back.
// Its object turns with it. Hold/Release turn it from scripts.
class CarSteeringWheel : public engine::Component {
  public:
    float maxWheelAngle = 270.0f;  // degrees to full lock
    float returnSpeed = 720.0f;    // degrees per second back to the centre

    // -1 (full left) .. 1 (full right).
    float value() const { return angle_ / maxWheelAngle; }
    float angle() const { return angle_; }
    void Hold(float angleDegrees);
    void Release();

    void OnDisable() override;
    void Update() override;

  private:
    bool FindPointer(engine::Vector2& position, bool& began) const;
    void Turn(engine::Vector2 pointer);

    float angle_ = 0.0f;  // + clockwise (to the right)
    float lastPointerAngle_ = 0.0f;
    bool pointerHeld_ = false;
    bool scripted_ = false;
};
