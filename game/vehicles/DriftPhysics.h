#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "packages/vehicle/CarDriftReceiver.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
class CarController;
class DriftCanvasManager;

// Scores the drifts of the car it sits on while the player drives it (the game manager
// enables it then). The car's controller reports every physics step whether the rear slides;
// a slide fills the drift meter, a full meter runs the points under a rising multiplier, and
// a meter that drains to empty banks the drift: a tenth of its points become coins. Hitting
// something loses the drift and blocks a new one for a second. The best drift is stored as it
// grows.
class DriftPhysics : public engine::Component, public CarDriftReceiver {
  public:
    static constexpr const char* PrefKey = "SavedValue";
    static constexpr float kSpeedForFullScale = 30.0f;  // m/s that read as Speed01 = 1
    static constexpr float kMeterGain = 45.0f;          // meter per (rate × second)
    static constexpr float kMeterHold = 1.2f;           // the meter never holds more
    static constexpr float kLowestRate = -0.48f;        // of maxspeedDelayDrift
    static constexpr float kHighestRate = 1.1f;         // of maxspeedDelayDrift
    static constexpr float kPointsPerFactorSecond = 25.0f;
    static constexpr int kMaxFactor = 7;
    static constexpr float kFailedCoolDown = 1.0f;
    static constexpr float kAntiRollDivisor = 1.5f;
    static constexpr float kGravityWithoutGravity = 1.0f;  // m/s² pushed down
    static constexpr const char* kKinematicTag = "RigidKine";
    static constexpr const char* kTrafficTag = "TrafficCar";
    static constexpr const char* kHarmlessTag = "DriftOK";

    engine::Rigidbody* thisRigidbody = nullptr;
    engine::Transform* thisTransform = nullptr;
    float Speed = 0.0f;
    float Speed01 = 0.0f;
    CarController* vehicleController = nullptr;
    float maxspeedDelayDrift = 0.055f;
    float accspeedDelayDrift = 0.1f;
    int sensDrift = -1;
    int driftPointTotal = 0;
    bool isDrifting = false;
    bool isDriftScoring = false;
    float delayDrift = 0.0f;
    float speedDelayDrift = 0.0f;
    float driftPoint = 0.0f;
    int driftFactor = 0;
    float waitDriftFailed = 0.0f;
    bool isWrongWay = false;
    DriftCanvasManager* driftCanvasManager = nullptr;
    engine::Vector3 currentVel;
    engine::Vector3 currentVelAngle;
    std::array<float, 8> TargetValuesDevided{1, 20, 40, 60, 100, 150, 170, 180};
    int DevidedNumber = 0;
    int Slectedplayer = 0;
    float currentSavedValue = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void UpdateDriftStatus(bool isdrift) override;
    void DriftEnd(bool isOK);
    void SaveValue(float newValue);
    void Awakewhenicall();

  private:
    void RunMeter(float dt);
    void RunPoints(float dt);
    void StepUpFactor();
    void ShowMeter(bool shown);
    void Hook(bool hooked);
};
