#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// A third-person camera rig on the camera's object. It orbits a point `height` above
// followTarget at `distance`, turned by yaw and pitch, and looks at lookAtTarget (or at that
// point when there is none). Look input turns the orbit: from LookInput() calls and, when the
// names are set, from the input axes lookAxisX and lookAxisY (rates, e.g. a look pad's virtual
// axes). Pitch stays within [minPitch, maxPitch]; positive pitch looks down from above.
//
// The followed point and the angles are smoothed; when something on collisionLayers stands
// between the point and the camera, the camera comes in in front of it at once (a sphere cast
// of collisionRadius) and eases back out when the view clears. Colliders of the followed
// object itself never pull the camera in. It runs after every frame's updates.
class OrbitCameraRig : public engine::Component {
  public:
    engine::Transform* followTarget = nullptr;
    engine::Transform* lookAtTarget = nullptr;
    float distance = 4.0f;
    float height = 1.5f;
    float yaw = 0.0f;     // degrees, wanted
    float pitch = 15.0f;  // degrees, wanted
    float minPitch = -30.0f;
    float maxPitch = 70.0f;
    float yawSpeed = 150.0f;    // degrees per second per unit of look input
    float pitchSpeed = 100.0f;  // likewise
    bool invertPitch = false;
    std::string lookAxisX = "Camera X";
    std::string lookAxisY = "Camera Y";
    bool startBehindTarget = true;  // yaw starts as the follow target's
    float followSmoothTime = 0.05f;
    float rotationSmoothTime = 0.1f;
    float distanceSmoothTime = 0.3f;  // easing back out after a pull-in
    int collisionLayers = engine::LayerMask::kEverything;
    float collisionRadius = 0.2f;
    float minDistance = 0.5f;

    // Look input of this frame, added to the axes' (x turns right, y looks up).
    void LookInput(engine::Vector2 look) { lookInput_ += look; }
    // Re-targets and snaps there (no smoothing from the previous target).
    void SetTargets(engine::Transform* follow, engine::Transform* lookAt);
    // Places the camera at its wanted pose at once.
    void Snap();

    float currentDistance() const { return currentDistance_; }
    engine::Vector3 pivot() const { return pivot_; }

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Vector2 ReadLook() const;
    void Orbit(engine::Vector2 look, float dt);
    void Follow(float dt);
    float ClearDistance(engine::Vector3 from, engine::Vector3 back) const;
    bool IsFollowed(const engine::Collider& collider) const;
    void Place();

    engine::Vector2 lookInput_;
    engine::Vector3 pivot_;
    engine::Vector3 pivotVelocity_;
    float smoothYaw_ = 0.0f;
    float smoothPitch_ = 0.0f;
    float yawVelocity_ = 0.0f;
    float pitchVelocity_ = 0.0f;
    float currentDistance_ = 0.0f;
    float distanceVelocity_ = 0.0f;
    bool placed_ = false;
};
