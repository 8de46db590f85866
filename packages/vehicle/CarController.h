#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "packages/vehicle/DriveType.h"
#include "packages/vehicle/VehicleSaveKeys.h"

namespace engine {
class GameObject;
class Lamp;
class Rigidbody;
class World;
}  // namespace engine
namespace engine {
class RaycastVehicle;
}  // namespace engine
class CarDriftReceiver;
class CarLight;
class CarWheel;

// Drives a car: the object's Rigidbody (with its colliders) rides on four raycast wheels of
// the engine's raycast vehicle. Inputs come from the on-screen controls (CarControlsInput) or, with
// externalController set, from an AI (CarAIDriver). Front wheels steer; the drive type picks
// the driven wheels. The engine's pull falls off towards maxSpeed; the handbrake locks the rear
// wheels and takes grip from them so the rear slides. Nitro pushes the car forward for
// nitroDuration seconds per charge; the charges are the stored nitro count.
//
// While disabled (a parked car) the car is a plain rigid body: no wheels, no cost.
class CarController : public engine::Component {
  public:
    static constexpr float kDriftSkid = 0.25f;          // skid reading that counts as a drift
    static constexpr float kSlipReferenceSpeed = 2.0f;  // m/s; slower contacts read less slip
    static constexpr int kForwardGears = 5;
    static constexpr int kDefaultNitroCharges = 2;
    // The game's save keys the controller shares: nitro charges left and the driving controls.
    static constexpr const char* kNitroChargesKey = VehicleSaveKeys::kNitroCharges;
    static constexpr const char* kControlsKey = VehicleSaveKeys::kControls;

    // --- the car (scene data) ---
    CarWheel* frontLeftWheel = nullptr;
    CarWheel* frontRightWheel = nullptr;
    CarWheel* rearLeftWheel = nullptr;
    CarWheel* rearRightWheel = nullptr;
    engine::GameObject* chassis = nullptr;  // carries the CarChassis
    DriveType driveType = DriveType::RearWheelDrive;
    engine::Vector3 centerOfMass{0.0f, -0.25f, 0.0f};  // in the body's space; low keeps it upright

    // --- engine and brakes ---
    float maxMotorTorque = 2400.0f;  // N·m at the driven wheels, shared between them
    float maxSpeed = 180.0f;         // km/h; the pull fades out over the last 30 %
    float maxReverseSpeed = 40.0f;   // km/h
    float brakeTorque = 2500.0f;     // N·m per front wheel at full brake
    float rearBrakeShare = 0.5f;  // of brakeTorque for a rear wheel: locking the rear first spins
    float handbrakeTorque = 3500.0f;        // N·m per rear wheel
    float handbrakeFrictionFactor = 0.35f;  // rear grip while the handbrake is on
    float rollingResistance = 200.0f;       // N, the whole car
    float airDrag = 0.8f;                   // N per (m/s)²
    bool engineRunning = true;

    // --- steering ---
    float maxSteerAngle = 35.0f;         // degrees at standstill
    float highSpeedSteerAngle = 10.0f;   // degrees at highSpeedSteerSpeed and above
    float highSpeedSteerSpeed = 120.0f;  // km/h
    float steerResponse = 6.0f;          // steer input units per second the wheels follow
    bool counterSteering = false;        // steer the front into a slide by itself
    float counterSteerFactor = 0.5f;     // share of the slide angle steered into

    // --- stability ---
    // Stabiliser bars: force per unit of compression difference between the left and right
    // wheel of an axle, pushing the more compressed side up and the other down.
    float antiRollFrontHorizontal = 6000.0f;  // N
    float antiRollRearHorizontal = 6000.0f;   // N
    float rollInfluence = 0.1f;               // 0 keeps sideways grip from rolling the car at all

    // --- nitro ---
    float nitroForce = 6000.0f;  // N
    float nitroDuration = 3.0f;  // s per charge
    int nitroRefillCharges = kDefaultNitroCharges;

    // --- lights and control ---
    bool lightsOn = false;
    bool externalController = false;  // an AI sets the inputs; the player's controls keep off

    // --- inputs, set by the controls or the AI every frame ---
    float throttleInput = 0.0f;  // 0..1
    float brakeInput = 0.0f;     // 0..1; also reverses once the car stands
    float steerInput = 0.0f;     // -1 (left) .. 1 (right)
    bool handbrakeInput = false;

    // The drift hook: told every physics step while the car drives.
    CarDriftReceiver* carPhysics = nullptr;

    // --- read-only mirrors for scripts, refreshed every physics step ---
    float speedKmh = 0.0f;  // speed()
    int driftReports = 0;   // steps whose rear skid read as a drift, hook or not

    CarController();
    ~CarController() override;

    void SetInputs(float throttle, float brake, float steer, bool handbrake);

    void StartEngine();
    void KillEngine();
    void ToggleEngine();

    // Spends one stored charge; false while a charge burns or none is left.
    bool ActivateNitro();
    bool NitroActive() const { return nitroTimeLeft_ > 0.0f; }
    float nitroTimeLeft() const { return nitroTimeLeft_; }
    // Stores nitroRefillCharges charges.
    void RefillNitro();
    static int NitroCharges();

    void SetLights(bool on) { lightsOn = on; }
    void ToggleLights() { lightsOn = !lightsOn; }

    // Upright (identity rotation), 3 units higher, at rest.
    void ResetCar();
    static void ResetCar(engine::GameObject& car);

    // --- readings ---
    float speed() const;         // km/h, either direction
    float forwardSpeed() const;  // m/s along the car's forward axis, negative backwards
    bool isReversing() const { return reversing_; }
    int currentGear() const;  // -1 reverse, 0 neutral, 1..kForwardGears
    float engineRpm() const;
    float steerAngle() const { return steerAngle_; }  // degrees of the front wheels
    // The rear-left wheel's sideways skid reading (see CarWheel::sidewaysSlip).
    float rearSkid() const;
    bool grounded() const;  // at least one wheel on the ground
    bool simulated() const { return vehicle_ != nullptr; }
    engine::Rigidbody* body() const { return body_; }
    std::array<CarWheel*, 4> wheels() const {
        return {frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel};
    }

    // The car the player drives: the first enabled controller not driven by an AI.
    static CarController* FindPlayerCar(const engine::World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // Puts the visible wheels (each wheel's first child) where the vehicle has them now. Every
    // frame while the world's renderer draws geometry; a headless run, where nothing but a
    // reader sees them, places them when they are looked up (HeadlessSession::FindObject).
    void PlaceVisibleWheels();

  private:
    struct WheelSlot {
        CarWheel* wheel;
        bool front;
        bool left;
    };

    bool EnsureVehicle();
    void BuildVehicle();
    void DropVehicle();
    std::vector<WheelSlot> ActiveWheels() const;
    bool BuiltWheelsStillActive() const;
    void UpdateSteering(float dt);
    void ApplyWheelForces(float dt);
    void ApplyBodyForces();
    void ApplyAntiRoll();
    void ReadWheels();
    void ReportDrift();
    bool WheelsDrawn() const;
    void UpdateLights();
    bool HasInput() const;
    float SteerLimit() const;
    float MotorForcePerWheel(float throttle, float limitKmh, float radius, int driven) const;

    engine::Rigidbody* body_ = nullptr;
    std::unique_ptr<engine::RaycastVehicle> vehicle_;
    std::vector<WheelSlot> builtWheels_;  // in the vehicle's wheel order
    std::vector<CarLight*> lights_;
    std::vector<engine::Lamp*> lamps_;  // the lenses drawn: brake and reverse ones follow
    std::vector<engine::Lamp*> brakeLamps_;
    std::vector<engine::Lamp*> reverseLamps_;
    float steerAngle_ = 0.0f;
    float steerValue_ = 0.0f;  // smoothed input
    float nitroTimeLeft_ = 0.0f;
    bool reversing_ = false;
};
