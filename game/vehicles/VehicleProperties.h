#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine
class CarController;
class CarLight;
class CarWheel;

// Prepares a drivable car for being driven and for being parked: controller, wheels, lights,
// sounds, shadows, exhaust and cone marker; hands a hijacked traffic car to the player and back;
// runs an advert break around entering and leaving when the car is marked for it; freezes a car
// parked on the ground. While driven it collects coins and opens the mission offer in a zone.
// The player and the cameras are moved by ZVK_GameManager, which enables this component before
// GetInCarForDrive and disables it right after GetOutVehicle.
class VehicleProperties : public engine::Component {
  public:
    static constexpr float kParkedDrag = 50.0f;
    static constexpr int kAirborneHoldMs = 500;
    static constexpr int kEntryRestoreMs = 2000;
    static constexpr int kEntryReloadMs = 1500;
    static constexpr int kExitReloadMs = 2000;
    static constexpr int kCoinReward = 10;
    static constexpr int kCoinRespawnMs = 2000;
    static constexpr float kCoinEffectSeconds = 3.0f;
    static constexpr const char* kAudioContainerName = "All Audio Sources";
    static constexpr float kGroundRayLift = 0.5f;  // m above the pivot where the ground ray starts

    engine::Transform* TpsPosition = nullptr;
    engine::GameObject* ConeEffect = nullptr;
    engine::Rigidbody* Rb = nullptr;
    ::CarController* CarController = nullptr;
    engine::GameObject* Exuset = nullptr;
    engine::GameObject* AllAudioSource = nullptr;
    std::vector<CarLight*> carLights;
    bool TrafficCarAi = false;
    bool IsCarOnintersial = false;
    engine::GameObject* ownShdow = nullptr;
    bool Grounded = false;
    float groundCheckDistance = 1.1f;
    engine::RaycastHit hit;
    int LayerMask = ~0;

    void GetInCarForDrive();
    void GetOutVehicle();
    engine::Routine CheckisGrounded();
    void TurnONAllLights();
    void TurnOffAllLights();
    void OffCoinsEffect();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    engine::Routine GetInCarRoutine();
    engine::Routine GetOutRoutine();
    engine::Routine CoinRoutine(engine::GameObject* coin);

    bool IsTrafficCar() const;
    void FindAudioContainer();
    void SetAudioShown(bool shown);
    void SetWheelCollidersEnabled(bool on);
    void SetVisibleWheelsActive(bool active);
    void SetShadowOn(bool on);
    void SetCameraSettingsEnabled(bool on);
    void SetChassisEnabled(bool on);
    void SetColliderParentActive(bool active);
    void SetTrafficComponentsEnabled(bool on);
    void ReleaseBodyForDriving();
    void SetParkedDrag();
    engine::Routine ParkPlayerCar();
    std::vector<CarWheel*> Wheels() const;

    engine::RoutineHandle groundCheck_;
};
