/*
 * Holds the orbit's state in two layers: the wanted angles and distance, which drags and glides
 * change, and the current rotation and distance, which trail them. Init sets up the distances and
 * a missing target, then starts the first glide.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Camera;
class CanvasGroup;
class Transform;
}  // namespace engine

// The showroom camera: orbits a target point at a distance, follows the player's drag, glides
// to preset viewpoints, narrows its view and fades the UI while dragging, and turns the sky.
class CameraRotate : public engine::Component {
  public:
    // Glides last a number of frames, so their duration in seconds follows the frame rate.
    static constexpr int kGlideFrames = 20;

    engine::Transform* targetObject = nullptr;
    engine::Camera* CameraObject = nullptr;
    engine::Vector3 targetOffset = engine::Vector3::Zero();
    float averageDistance = 5.0f;
    // Both limits are overwritten by the viewpoint methods, so these values hold only until one of
    // them sets others.
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    // Pitch limits in degrees, short of straight up and down.
    int yMinLimit = -80;
    int yMaxLimit = 80;
    engine::CanvasGroup* _Canvas = nullptr;
    float EndLook = 60.0f;
    float startLook = 50.0f;
    float zoomDampening = 5.0f;
    // Wanted yaw and pitch, kept as plain angles so that they can be clamped and glided
    // separately.
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    engine::Quaternion currentRotation = engine::Quaternion::Identity();
    engine::Quaternion desiredRotation = engine::Quaternion::Identity();
    engine::Quaternion rotation = engine::Quaternion::Identity();
    engine::Vector3 position = engine::Vector3::Zero();
    float idleSmooth = 0.0f;
    // Selects FollowDrag in the orbit. Viewpoints set it too, so it can be true without a player's
    // drag.
    bool isDragging = false;
    bool isrimSelect = false;
    float AutoSpeed = 0.05f;
    float rotationSpeed = 1.0f;
    bool DragCheck = false;

    void Update() override;
    void LateUpdate() override;

    void Init();
    void SetMianPos();
    void OFFcUTSCEBOOL();
    void SetPlatePaintPos();
    void SetGoPos();
    void SetRimPos();
    void OnBeginDrag(bool DragValue);
    static float ClampAngle(float angle, float min, float max);

  private:
    engine::Routine SetPos(float x, float y, float dd);
    void StartGlide(float x, float y, float dd);
    void FixDistanceLimits(float limit);
    void ZoomAndFade();
    void TurnSky();
    void Orbit();
    void FollowDrag();
    void SettleWhenIdle();
    void PlaceAtDistance();

    // An id of 0 means that no glide is running.
    engine::RoutineHandle glide_;
};
