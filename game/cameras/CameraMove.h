#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Camera;
class Image;
class Transform;
}  // namespace engine

// The chase camera of the cars: it follows its target from behind and above, lags the
// target's heading and height, swings back behind it after the view was turned, snaps in
// in front of whatever on layerMask stands between it and the target and eases back out at
// `dezoom` m/s, and can be detached to fly along a straight line (DecrocheAndGo) with a
// white full-screen fade. Only the classic mode (ModeAngle 0) moves the camera. It works in
// physics steps.
//
// The target is the object named "Player" at start; on the vehicle camera it is the car that
// the chase camera (CarCamera) on the same object follows, and while that one shows its
// cinematic view this one leaves the camera to it.
class CameraMove : public engine::Component {
  public:
    static constexpr float kNearClip = 0.65f;
    static constexpr float kInteriorNearClip = 0.1f;
    static constexpr float kFieldOfView = 60.0f;
    static constexpr float kFadePhase = 1.5707964f;  // π/2: fully opaque
    static constexpr float kFadeSpeed = 1.4f;        // phase per second
    static constexpr float kDetachedSeconds = 25.0f;
    static constexpr float kDetachedSpeedFactor = 0.5f;
    static constexpr float kSwingBackTime = 0.6f;
    static constexpr float kSwingBackMaxSpeed = 80.0f;
    static constexpr float kStartViewYaw = -110.0f;

    float DistanceDefault = 9.0f;
    float AngleDefault = 19.0f;
    float UpDefault = 3.0f;
    float RightDefault = 0.0f;
    float minAngle = -22.0f;
    bool DynamicCam = true;
    float heightDamping = 0.1f;
    float rotationDamping = 0.13f;
    engine::Transform* target = nullptr;
    engine::Transform* Playertag = nullptr;
    float distance = 9.0f;
    float dezoom = 2.5f;
    float radiusCam = 0.6f;
    float currentDistance = 9.0f;
    engine::Vector3 normalCam;
    int layerMask = 0xC200;
    engine::Quaternion currentRotation;
    engine::Vector3 direction;
    engine::Vector3 newDirection;
    engine::Vector3 backwardUp;
    engine::Vector3 rotateView;
    bool isRetourAngleNormal = true;
    bool isRotation = true;
    engine::Vector3 velocity;
    engine::Vector3 targetPosition;
    float distanceFromheli = 0.0f;
    engine::RaycastHit hit;
    int ModeAngle = 0;
    engine::Image* fadeTexture = nullptr;  // drawn over the screen while fading
    float currentHeight = 0.0f;
    float currentRotationAngle = 0.0f;
    bool isFollowPitch = false;
    bool isDecroching = false;
    engine::Vector3 decrochePos;
    engine::Vector3 decrocheView;
    engine::Vector3 decrocheDir;
    float distDecroching = 0.0f;
    float timeFade = 0.0f;

    void setRotate(engine::Vector3 rotate);
    void setResetView(bool b) { isRetourAngleNormal = b; }
    void ChangeAngleCam(int mode);
    void SetAngle(float angleY);
    void DecrocheAndGo(engine::Vector3 pos, engine::Vector3 view, engine::Vector3 Direction);
    void SetFade() { timeFade = kFadePhase; }
    void StopDecroche(bool fade);
    // Follows another target from behind, as at start.
    void SetTarget(engine::Transform* newTarget);
    // The fade's opacity now: sin(timeFade).
    float fadeOpacity() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    static engine::Vector3 BackwardUp(float pitchDegrees);
    void TakeCarCameraTarget();
    bool CinematicShown() const;
    void ClassicFollow(float dt);
    void SwingBack(float dt);
    void ClassicRotate();
    void Place(engine::Vector3 position);
    void DrawFade();
};
