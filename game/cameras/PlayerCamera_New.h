#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// The on-foot camera: orbits `target` from behind with damped angles, turns with the look
// pad's axes in touch mode (and with desktop look input in any mode), comes closer as it
// looks up, and pulls in in front of whatever on lineOfSightMask blocks the view of the
// target, so it never looks through a building. Runs after every frame's updates.
class PlayerCamera_New : public engine::Component {
  public:
    static constexpr float kAxisStep = 0.02f;          // turn per frame per unit of axis
    static constexpr float kLookOffsetDamping = 0.1f;  // s, sideways and vertical look offset
    static constexpr float kDistanceDamping = 0.2f;    // s
    static constexpr float kDegreesPerUnit = 30.0f;    // upward pitch that brings it 1 unit in

    engine::Transform* target = nullptr;
    int lineOfSightMask = 0;
    float smoothTime = 0.15f;
    float smoothRotate = 0.1f;
    float xSpeed = 150.0f;
    float ySpeed = 150.0f;
    float yMinLimit = -40.0f;
    float yMaxLimit = 60.0f;
    float cameraDistance = 2.5f;
    engine::Vector3 targetOffset;
    bool visibleMouseCursor = true;
    bool startBehindTarget = true;  // the yaw starts as the target's
    // The virtual axes that turn it in touch mode.
    std::string lookAxisX = "Camera X";
    std::string lookAxisY = "Camera Y";

    float x = 0.0f;
    float y = 0.0f;
    float xSmooth = 0.0f;
    float ySmooth = 0.0f;
    float zSmooth = 0.0f;
    float xSmooth2 = 0.0f;
    float ySmooth2 = 0.0f;
    float distance = 10.0f;
    engine::Vector3 targetPos;
    engine::Quaternion rotation;
    float xVelocity = 0.0f;
    float yVelocity = 0.0f;
    float zVelocity = 0.0f;
    float xSmooth2Velocity = 0.0f;
    float ySmooth2Velocity = 0.0f;
    float distanceVelocity = 0.0f;
    engine::Vector3 posVelocity;

    // Look input for this frame in axis units (x turns right, y looks up), from the mouse or
    // a gamepad; added to the axes.
    void LookInput(engine::Vector2 look) { lookInput_ += look; }
    // Follows another target from behind it, at once (a character swap).
    void SetTarget(engine::Transform* newTarget);
    // The distance the line of sight allowed in the last frame.
    float sightDistance() const { return sightDistance_; }

    void Start() override;
    void LateUpdate() override;

  private:
    void Snap();
    void Place();
    bool TouchMode() const;
    void Turn(float dt);
    void ClampPitch();
    void Damp(float dt);
    float LineOfSight(engine::Vector3 from, engine::Vector3 back) const;

    engine::Vector2 lookInput_;
    float sightDistance_ = 0.0f;
};
