#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Camera;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine

// The speed-camera photo, on a car. Passing a speed camera's trigger (tag "SS") at 80 km/h or
// more freezes the game, photographs the car from 7 m ahead, shows the photo panel with the
// speed and the reward, and pays the reward; the resume button lets the game run again.
// Slower, the panel's speed texts only take the speed and the camera stays armed.
class CarSS : public engine::Component {
  public:
    static constexpr const char* kSpeedCameraTag = "SS";
    // The rig the capture camera hangs on, for cars whose scene data names no camera.
    static constexpr const char* kCaptureCameraTag = "CaptureCamera";
    static constexpr float kPhotoSpeedKmh = 80.0f;
    static constexpr float kCameraAhead = 7.0f;
    static constexpr float kCameraUp = 1.5f;
    static constexpr float kTargetFov = 65.0f;
    // The photo's render target is kept under this name, so the photo panel can draw it.
    static constexpr const char* kPhotoTextureName = "SpeedCameraPhoto";

    engine::Camera* mainCamera = nullptr;
    float originalFOV = 0.0f;
    bool isTimeStopped = false;
    float transitionSpeed = 0.4f;
    bool isTransitioning = false;
    int reward = 0;

    // The last photo, as the panel got it.
    std::shared_ptr<engine::Texture2D> capturedPhoto;
    std::shared_ptr<engine::Sprite> capturedSprite;

    CarSS();
    ~CarSS() override;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ResumeTime();
    // A speed as the panel shows it: whole km/h, at least two digits.
    static std::string SpeedText(float kmh);

  private:
    float SpeedKmh() const;
    void StopTimeAndCapture();
    engine::Routine Capture();

    std::unique_ptr<engine::RenderTexture> target_;
    bool listening_ = false;
};
