/*
 * Simulates a car as one rigid body carried by raycast wheels. Each fixed step turns the stored
 * inputs into steering, pull and brake, steps the vehicle and copies its wheel states into the
 * CarWheel components; drag, nitro and anti-roll come after that because they use the fresh
 * readings. The vehicle is built on demand and rebuilt when the body or the active wheels change.
 * Its wheel indices are positions in builtWheels_, so the two are made and dropped together. The
 * per-frame update shows the result through wheel poses and lights.
 */
#include "packages/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Lamp.h"
#include "engine/render/RenderSystem.h"
#include "packages/vehicle/CarDriftReceiver.h"
#include "packages/vehicle/CarLight.h"
#include "packages/vehicle/CarWheel.h"

using engine::Mathf;
using engine::Vector3;

namespace {

constexpr float kMsToKmh = 3.6f;
// Rolling backwards faster than this also reads as reverse gear, whatever the pedals do.
constexpr float kReverseEngageSpeed = 0.5f;    // m/s: below it the brake pedal reverses
// Near standstill a tiny sideways drift would give a huge slide angle, so counter-steering waits
// for this forward speed.
constexpr float kCounterSteerMinSpeed = 2.0f;  // m/s
constexpr float kTorqueFadeStart = 0.7f;       // share of the top speed where the pull fades
constexpr float kIdleRpm = 800.0f;
constexpr float kRedlineRpm = 6500.0f;
constexpr float kMaxSuspensionForce = 1.0e6f;  // N: the spring itself never gives way

// Both velocities are cleared, or the car would carry its old motion on from the new pose.
void ResetBody(engine::Rigidbody& body) {
    body.SetRotation(engine::Quaternion::Identity());
    body.SetPosition(body.position() + Vector3::Up() * 3.0f);
    body.SetVelocity(Vector3::Zero());
    body.SetAngularVelocity(Vector3::Zero());
}

}  // namespace

// Defined here because destroying the unique_ptr needs the full RaycastVehicle type, which the
// header only declares.
CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    if (body_) body_->SetCenterOfMass(centerOfMass);
    lights_ = GetComponentsInChildren<CarLight>(true);
    lamps_ = GetComponentsInChildren<engine::Lamp>(true);
    // A lamp's role is read once here, not compared every frame.
    brakeLamps_.clear();
    reverseLamps_.clear();
    for (engine::Lamp* lamp : lamps_) {
        if (lamp->role == "brake") brakeLamps_.push_back(lamp);
        if (lamp->role == "reverse") reverseLamps_.push_back(lamp);
    }
}

// A car parked in mid-turn starts again with its wheels centred.
void CarController::OnEnable() {
    steerValue_ = steerAngle_ = 0.0f;
}

// UpdateLights does not run for a parked car, so the lights are put out here. lightsOn keeps its
// value, and the headlights return with the first Update after enabling.
void CarController::OnDisable() {
    DropVehicle();
    for (CarLight* light : lights_) light->SetLit(false);
    for (engine::Lamp* lamp : lamps_) lamp->lit = false;
}

// The input fields are public and can be written past this method, so the steering and wheel steps
// clamp them again.
void CarController::SetInputs(float throttle, float brake, float steer, bool handbrake) {
    throttleInput = Mathf::Clamp01(throttle);
    brakeInput = Mathf::Clamp01(brake);
    steerInput = Mathf::Clamp(steer, -1.0f, 1.0f);
    handbrakeInput = handbrake;
}

void CarController::StartEngine() {
    engineRunning = true;
}

// The rest of a burning charge is lost: it was taken from the stored count when it was lit.
void CarController::KillEngine() {
    engineRunning = false;
    nitroTimeLeft_ = 0.0f;
}

void CarController::ToggleEngine() {
    if (engineRunning) {
        KillEngine();
    } else {
        StartEngine();
    }
}

// The count lives in the preferences, not in the car, so all cars draw on the same one.
int CarController::NitroCharges() {
    return engine::Prefs::GetInt(kNitroChargesKey, kDefaultNitroCharges);
}

bool CarController::ActivateNitro() {
    // The refusals come before the count is touched, so a refused call costs no charge.
    if (NitroActive() || !engineRunning || !isActiveAndEnabled()) return false;
    int charges = NitroCharges();
    if (charges <= 0) return false;
    engine::Prefs::SetInt(kNitroChargesKey, charges - 1);
    nitroTimeLeft_ = nitroDuration;
    return true;
}

// Sets the count instead of adding to it, so calling it twice stores no more than once.
void CarController::RefillNitro() {
    engine::Prefs::SetInt(kNitroChargesKey, nitroRefillCharges);
}

void CarController::ResetCar() {
    if (body_) {
        ResetBody(*body_);
    } else {
        transform().SetRotation(engine::Quaternion::Identity());
        transform().SetPosition(transform().position() + Vector3::Up() * 3.0f);
    }
    // The inputs stay as they are: steering still held eases in again from the centre.
    steerValue_ = steerAngle_ = 0.0f;
}

// The controller comes first because its own reset also centres the steering; a bare body or a
// plain object has none to centre.
void CarController::ResetCar(engine::GameObject& car) {
    if (auto* controller = car.GetComponent<CarController>()) {
        controller->ResetCar();
    } else if (auto* body = car.GetComponent<engine::Rigidbody>()) {
        ResetBody(*body);
    } else {
        car.transform().SetRotation(engine::Quaternion::Identity());
        car.transform().SetPosition(car.transform().position() + Vector3::Up() * 3.0f);
    }
}

CarController* CarController::FindPlayerCar(const engine::World& world) {
    for (CarController* car : world.FindObjectsOfType<CarController>())
        if (car->enabled() && !car->externalController) return car;
    return nullptr;
}

// --- readings ---

float CarController::speed() const {
    // The whole velocity counts, falling included: a car dropping at 10 m/s reads 36 km/h while
    // forwardSpeed() may be 0.
    return body_ ? body_->velocity().magnitude() * kMsToKmh : 0.0f;
}

float CarController::forwardSpeed() const {
    return body_ ? Vector3::Dot(body_->velocity(), transform().forward()) : 0.0f;
}

// The gear follows from speed alone, with equal bands up to maxSpeed. At 180 km/h and five gears a
// band is 36 km/h, so 80 km/h gives 1 + 2 = third gear. The clamp holds top gear beyond maxSpeed.
int CarController::currentGear() const {
    if (!engineRunning) return 0;
    float forward = forwardSpeed();
    if (reversing_ || forward < -kReverseEngageSpeed) return -1;
    float kmh = forward * kMsToKmh;
    // A standing car reads first gear as soon as the throttle is touched.
    if (kmh < 1.0f && throttleInput <= 0.0f) return 0;
    float band = maxSpeed / kForwardGears;
    return Mathf::Clamp(1 + static_cast<int>(kmh / band), 1, kForwardGears);
}

// Revs climb through a gear's band and fall back at the next one. With 36 km/h bands, 54 km/h is
// halfway through second gear: a share of 0.5, so 3650 rpm.
float CarController::engineRpm() const {
    if (!engineRunning) return 0.0f;
    int gear = currentGear();
    if (gear == 0) return kIdleRpm;
    float share = 0.0f;
    if (gear < 0) {
        share = Mathf::Clamp01(-forwardSpeed() * kMsToKmh / maxReverseSpeed);
    } else {
        float band = maxSpeed / kForwardGears;
        share = Mathf::Clamp01((forwardSpeed() * kMsToKmh - band * (gear - 1)) / band);
    }
    return Mathf::Lerp(kIdleRpm, kRedlineRpm, share);
}

// The sign is kept and tells the side of the slide; ReportDrift takes the absolute value.
float CarController::rearSkid() const {
    if (!rearLeftWheel || !rearLeftWheel->isGrounded()) return 0.0f;
    return rearLeftWheel->sidewaysSlip();
}

bool CarController::grounded() const {
    for (const WheelSlot& slot : builtWheels_)
        if (slot.wheel->isGrounded()) return true;
    return false;
}

// --- simulation ---

std::vector<CarController::WheelSlot> CarController::ActiveWheels() const {
    std::vector<WheelSlot> out;
    // This order fixes the vehicle's wheel indices, and BuiltWheelsStillActive must walk the
    // wheels in the same order. Absent wheels leave no gap: without the front left one, the front
    // right becomes index 0.
    const WheelSlot all[] = {{frontLeftWheel, true, true},
                             {frontRightWheel, true, false},
                             {rearLeftWheel, false, true},
                             {rearRightWheel, false, false}};
    for (const WheelSlot& slot : all)
        if (slot.wheel && slot.wheel->isActiveAndEnabled()) out.push_back(slot);
    return out;
}

// Whether the wheels the vehicle was built with are the active ones, in order (asked every
// step, so without making the list).
bool CarController::BuiltWheelsStillActive() const {
    // Counts the matches so far. An added or swapped wheel fails inside the loop; a wheel lost
    // from the end shows only as a count that stays too low.
    size_t built = 0;
    for (CarWheel* wheel : {frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel}) {
        if (!wheel || !wheel->isActiveAndEnabled()) continue;
        if (built == builtWheels_.size() || builtWheels_[built].wheel != wheel) return false;
        ++built;
    }
    return built == builtWheels_.size();
}

bool CarController::EnsureVehicle() {
    // Forces do not move a kinematic body, so the vehicle goes and is built again in the first
    // step after the body turns dynamic.
    if (!body_ || body_->isKinematic) {
        DropVehicle();
        return false;
    }
    // The physics world rebuilds a body when its colliders or centre of mass change: the
    // vehicle then has to move onto the new one.
    if (!vehicle_ || !vehicle_->StillFits(*body_) || !BuiltWheelsStillActive()) BuildVehicle();
    // Still null when no wheel is active or creation failed; the next step tries again.
    return vehicle_ != nullptr;
}

void CarController::BuildVehicle() {
    DropVehicle();
    std::vector<WheelSlot> wheels = ActiveWheels();
    if (wheels.empty()) return;
    // Mounts are offsets along the car's own axes. The rotation is undone but not the scale, so
    // lengths stay in world units.
    engine::Quaternion toLocal = engine::Quaternion::Inverse(transform().rotation());
    std::vector<engine::RaycastVehicle::WheelMount> mounts;
    for (const WheelSlot& slot : wheels) {
        Vector3 local = toLocal * (slot.wheel->transform().position() - transform().position());
        mounts.push_back({local, slot.wheel->suspensionRestLength, slot.wheel->radius, slot.front});
    }
    vehicle_ = engine::RaycastVehicle::Create(world(), *body_, mounts);
    // Filled only on success, so the list is empty whenever there is no vehicle and loops over it
    // need no further check.
    if (vehicle_) builtWheels_ = std::move(wheels);
}

void CarController::DropVehicle() {
    // A headless run has not placed the visible wheels since it last read them: they stay
    // where the going vehicle had them, as in a window.
    if (vehicle_ && !WheelsDrawn()) PlaceVisibleWheels();
    // Clearing needs the list, and the placing above needs both list and vehicle, so these two are
    // emptied last. Uncleared wheels would keep reporting their last contact and slip.
    for (const WheelSlot& slot : builtWheels_) slot.wheel->ClearReadings();
    vehicle_.reset();
    builtWheels_.clear();
}

// A burning charge counts as input because its push is applied past the sleep check in
// FixedUpdate.
bool CarController::HasInput() const {
    return throttleInput > 0.0f || brakeInput > 0.0f || handbrakeInput || steerInput != 0.0f ||
           NitroActive();
}

// With the default values, 60 km/h is half of 120, so the limit is halfway between 35 and 10
// degrees: 22.5. The lower bound of 1 avoids dividing by zero.
float CarController::SteerLimit() const {
    float share = Mathf::Clamp01(speed() / Mathf::Max(highSpeedSteerSpeed, 1.0f));
    return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, share);
}

void CarController::UpdateSteering(float dt) {
    // The input is eased, not the angle: at a response of 6, going from centre to full lock takes
    // a sixth of a second at any speed.
    steerValue_ =
        Mathf::MoveTowards(steerValue_, Mathf::Clamp(steerInput, -1.0f, 1.0f), steerResponse * dt);
    float angle = steerValue_ * SteerLimit();
    // The angle between heading and travel is added in part, turning the front wheels towards
    // where the car is going. Sliding 5 m/s right at 10 m/s forward is 26.6 degrees; a factor of
    // 0.5 adds 13.3.
    if (counterSteering) {
        Vector3 local = transform().InverseTransformDirection(body_->velocity());
        if (local.z > kCounterSteerMinSpeed)
            angle += std::atan2(local.x, local.z) * Mathf::Rad2Deg * counterSteerFactor;
    }
    // Clamped to the standstill maximum, not to SteerLimit(), so a correction at speed may turn
    // the wheels further than the player can.
    steerAngle_ = Mathf::Clamp(angle, -maxSteerAngle, maxSteerAngle);
}

// Torque over radius gives the force at the ground, shared among the driven wheels: 2400 N·m on
// two wheels of 0.3 m is 4000 N each. With a limit of 180 km/h the fade starts at 126, so 153
// leaves half the pull and 180 none. The radius and the driven count must not be zero.
float CarController::MotorForcePerWheel(float throttle, float limitKmh, float radius,
                                        int driven) const {
    float kmh = Mathf::Abs(forwardSpeed()) * kMsToKmh;
    float fadeStart = limitKmh * kTorqueFadeStart;
    float pull = 1.0f - Mathf::Clamp01((kmh - fadeStart) / Mathf::Max(limitKmh - fadeStart, 1.0f));
    return throttle * maxMotorTorque * pull / radius / static_cast<float>(driven);
}

void CarController::ApplyWheelForces(float dt) {
    // A stopped engine gives neither pull nor reverse, but the brakes still work.
    float throttle = engineRunning ? Mathf::Clamp01(throttleInput) : 0.0f;
    float brake = Mathf::Clamp01(brakeInput);
    // The same pedal brakes at 5 m/s forward and reverses at 0.4 m/s or when already rolling back.
    reversing_ =
        engineRunning && brake > 0.0f && throttle <= 0.0f && forwardSpeed() < kReverseEngageSpeed;

    // One comparison covers both axles: front wheels match when the type is front drive, rear
    // wheels when it is not.
    auto isDriven = [this](bool front) {
        return driveType == DriveType::AllWheelDrive ||
               (front == (driveType == DriveType::FrontWheelDrive));
    };
    // Counted over the built wheels, so if one of two driven wheels is gone the other gets the
    // full torque.
    int driven = 0;
    for (const WheelSlot& slot : builtWheels_) driven += isDriven(slot.front) ? 1 : 0;

    for (size_t i = 0; i < builtWheels_.size(); ++i) {
        const WheelSlot& slot = builtWheels_[i];
        const CarWheel& wheel = *slot.wheel;
        int index = static_cast<int>(i);
        bool handbraked = handbrakeInput && !slot.front;
        float engineForce = 0.0f;
        if (isDriven(slot.front) && !handbraked && driven > 0) {
            if (reversing_) {
                engineForce = -MotorForcePerWheel(brake, maxReverseSpeed, wheel.radius, driven);
            } else if (brake <= 0.0f) {
                // With both pedals down the car brakes: pulling needs a released brake, and
                // reversing a released throttle.
                engineForce = MotorForcePerWheel(throttle, maxSpeed, wheel.radius, driven);
            }
        }
        // Bullet ignores the brake of a wheel that pulls, and takes the brake as the largest
        // rolling impulse of one step.
        float brakeForce = 0.0f;
        float share = slot.front ? 1.0f : rearBrakeShare;
        // While reversing, the pedal is the throttle and must not brake as well.
        if (!reversing_) brakeForce += brake * brakeTorque * share / wheel.radius;
        if (handbraked) brakeForce += handbrakeTorque / wheel.radius;
        brakeForce += rollingResistance / static_cast<float>(builtWheels_.size());
        vehicle_->SetEngineForce(index, engineForce);
        // Force times step time gives the impulse: 5000 N over a step of 0.02 s would be 100 N·s.
        vehicle_->SetBrake(index, brakeForce * dt);
        vehicle_->SetSteering(index, slot.front ? steerAngle_ * Mathf::Deg2Rad : 0.0f);
        // Set anew every step, so the handbrake's loss of grip and changes to a wheel's fields
        // take effect without a rebuild.
        vehicle_->Tune(index, {.radius = wheel.radius,
                               .restLength = wheel.suspensionRestLength,
                               .maxTravel = wheel.suspensionTravel,
                               .stiffness = wheel.suspensionStiffness,
                               .dampingCompression = wheel.dampingCompression,
                               .dampingRelaxation = wheel.dampingRelaxation,
                               .frictionSlip = wheel.frictionSlip *
                                               (handbraked ? handbrakeFrictionFactor : 1.0f),
                               .maxSuspensionForce = kMaxSuspensionForce,
                               .rollInfluence = rollInfluence});
    }
}

void CarController::ReadWheels() {
    for (size_t i = 0; i < builtWheels_.size(); ++i) {
        CarWheel& wheel = *builtWheels_[i].wheel;
        const engine::RaycastVehicle::WheelState state = vehicle_->Wheel(static_cast<int>(i));
        wheel.grounded_ = state.inContact;
        wheel.steerAngle_ = state.steering * Mathf::Rad2Deg;
        // A wheel in the air has no contact to measure, and old values would feed the anti-roll
        // and drift checks.
        if (!state.inContact) {
            wheel.sidewaysSlip_ = wheel.forwardSlip_ = wheel.compression_ = wheel.rpm_ = 0.0f;
            continue;
        }
        // The axle from the wheel's own pose (it turns with the steering), the contact's
        // velocity from the chassis.
        Vector3 forward = Vector3::Cross(state.axle, state.contactNormal).normalized();
        Vector3 velocity = vehicle_->VelocityAt(state.contactPoint);
        float sideways = Vector3::Dot(velocity, state.axle);
        // Taking the axle first in the cross product makes forward travel positive; swapped, rpm
        // and coasting slip would change sign.
        float along = Vector3::Dot(velocity, forward);
        float contactSpeed = std::sqrt(sideways * sideways + along * along);
        // This is the sine of the slide angle: 3 m/s sideways and 4 along gives 3 / 5 = 0.6. Below
        // the reference speed the divisor stays at 2, so a sideways creep of 0.2 m/s reads 0.1,
        // not 1.
        wheel.sidewaysSlip_ = sideways / Mathf::Max(contactSpeed, kSlipReferenceSpeed);
        float grip = Mathf::Clamp01(1.0f - state.skid);
        // The amount is one minus the vehicle's skid value. The sign follows the engine force or,
        // without one, opposes the rolling direction.
        wheel.forwardSlip_ = state.engineForce > 0.0f   ? grip
                             : state.engineForce < 0.0f ? -grip
                                                        : (along >= 0.0f ? -grip : grip);
        float travel = Mathf::Max(wheel.suspensionTravel, 1e-3f);
        // With a rest length of 0.3, a current length of 0.2 and a travel of 0.2, the spring is
        // 0.5 compressed.
        wheel.compression_ =
            Mathf::Clamp01((wheel.suspensionRestLength - state.suspensionLength) / travel);
        // Taken from ground speed, not from the wheel's spin, so a locked wheel reads as if it
        // rolled: 10 m/s on a 0.3 m radius is about 318 rpm.
        wheel.rpm_ = along / (2.0f * Mathf::PI * wheel.radius) * 60.0f;
    }
}

void CarController::ApplyBodyForces() {
    Vector3 velocity = body_->velocity();
    float speedMs = velocity.magnitude();
    // Velocity times its own length makes drag grow with the square of speed: 0.8 at 30 m/s is 720
    // N against the motion.
    if (speedMs > 0.01f) body_->AddForce(velocity * (-airDrag * speedMs));
    // No push in the air, though the charge's time keeps running there.
    if (NitroActive() && grounded()) body_->AddForce(transform().forward() * nitroForce);
}

void CarController::ApplyAntiRoll() {
    auto axle = [this](bool front, float stiffness) {
        int left = -1, right = -1;
        for (size_t i = 0; i < builtWheels_.size(); ++i) {
            if (builtWheels_[i].front != front) continue;
            (builtWheels_[i].left ? left : right) = static_cast<int>(i);
        }
        // An axle needs both wheels to have a difference to even out.
        if (left < 0 || right < 0 || stiffness == 0.0f) return;
        const CarWheel& l = *builtWheels_[left].wheel;
        const CarWheel& r = *builtWheels_[right].wheel;
        // Compressions of 0.6 left and 0.4 right at 6000 N give 1200 N up on the left and down on
        // the right, a twist with no net lift. A wheel in the air counts as 0 and takes no force
        // itself.
        float force = (l.compression() - r.compression()) * stiffness;
        Vector3 up = transform().up();
        if (l.isGrounded()) body_->AddForceAtPosition(up * force, vehicle_->HardPoint(left));
        if (r.isGrounded()) body_->AddForceAtPosition(up * -force, vehicle_->HardPoint(right));
    };
    axle(true, antiRollFrontHorizontal);
    axle(false, antiRollRearHorizontal);
}

// Reached on every path through FixedUpdate, so the mirrors and the receiver are served without a
// vehicle too.
void CarController::ReportDrift() {
    speedKmh = speed();
    // Above the slip reference speed, 0.25 is a slide of about 14.5 degrees, to either side.
    const bool drifting = Mathf::Abs(rearSkid()) > kDriftSkid;
    if (drifting) ++driftReports;
    if (carPhysics) carPhysics->UpdateDriftStatus(drifting);
}

void CarController::FixedUpdate() {
    const float dt = engine::Physics::kFixedStepSeconds;
    // Runs before the early returns, so a charge burns out even while no vehicle exists.
    if (NitroActive()) nitroTimeLeft_ = Mathf::Max(0.0f, nitroTimeLeft_ - dt);
    if (!EnsureVehicle()) {
        ReportDrift();
        return;
    }
    // A parked car that has gone to sleep costs nothing until it gets input or is hit.
    if (HasInput()) vehicle_->Wake();
    if (!vehicle_->awake()) {
        ReportDrift();
        return;
    }
    // From here on body_ and vehicle_ are used unchecked, as EnsureVehicle has confirmed both.
    // Steering goes first because ApplyWheelForces hands its angle to the front wheels, which
    // would otherwise lag a step.
    UpdateSteering(dt);
    ApplyWheelForces(dt);
    vehicle_->Step(dt);
    ReadWheels();
    ApplyBodyForces();
    ApplyAntiRoll();
    ReportDrift();
}

void CarController::Update() {
    if (WheelsDrawn()) PlaceVisibleWheels();
    UpdateLights();
}

// A world without the render service counts as not drawing.
bool CarController::WheelsDrawn() const {
    auto* renderSystem = world().FindService<engine::RenderSystem>();
    return renderSystem && renderSystem->backend().drawsGeometry();
}

void CarController::PlaceVisibleWheels() {
    if (!vehicle_) return;
    for (size_t i = 0; i < builtWheels_.size(); ++i) {
        engine::Transform& wheel = builtWheels_[i].wheel->transform();
        if (wheel.childCount() == 0) continue;
        int index = static_cast<int>(i);
        Vector3 position;
        engine::Quaternion rotation;
        vehicle_->WheelPose(index, position, rotation);
        // The child moves, not the wheel's own transform: BuildVehicle takes the mount from that
        // one, and moving it would shift the suspension at the next rebuild.
        wheel.GetChild(0)->SetPositionAndRotation(position, rotation);
    }
}

void CarController::UpdateLights() {
    // The pedal lights nothing while it reverses the car, but the handbrake does even then.
    const bool braking = (brakeInput > 0.0f && !reversing_) || handbrakeInput;
    for (CarLight* light : lights_) {
        switch (light->kind) {
            case CarLightKind::Headlight:
                light->SetLit(lightsOn);
                break;
            case CarLightKind::BrakeLight:
                light->SetLit(braking);
                break;
            case CarLightKind::ReverseLight:
                light->SetLit(reversing_);
                break;
        }
    }
    // Lamps with other roles are not switched here; only OnDisable touches them.
    for (engine::Lamp* lamp : brakeLamps_) lamp->lit = braking;
    for (engine::Lamp* lamp : reverseLamps_) lamp->lit = reversing_;
}

// The quoted names stand apart from the C++ ones: renaming a member leaves its string, and so the
// name it is found by, unchanged.
HT_REFLECT(CarController, engine::Component) {
    type.Field("frontLeftWheel", &CarController::frontLeftWheel);
    type.Field("frontRightWheel", &CarController::frontRightWheel);
    type.Field("rearLeftWheel", &CarController::rearLeftWheel);
    type.Field("rearRightWheel", &CarController::rearRightWheel);
    type.Field("chassis", &CarController::chassis);
    type.Field("driveType", &CarController::driveType);
    type.Field("centerOfMass", &CarController::centerOfMass);
    type.Field("maxMotorTorque", &CarController::maxMotorTorque);
    type.Field("maxSpeed", &CarController::maxSpeed);
    type.Field("maxReverseSpeed", &CarController::maxReverseSpeed);
    type.Field("brakeTorque", &CarController::brakeTorque);
    type.Field("rearBrakeShare", &CarController::rearBrakeShare);
    type.Field("handbrakeTorque", &CarController::handbrakeTorque);
    type.Field("handbrakeFrictionFactor", &CarController::handbrakeFrictionFactor);
    type.Field("rollingResistance", &CarController::rollingResistance);
    type.Field("airDrag", &CarController::airDrag);
    type.Field("engineRunning", &CarController::engineRunning);
    type.Field("maxSteerAngle", &CarController::maxSteerAngle);
    type.Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
    type.Field("highSpeedSteerSpeed", &CarController::highSpeedSteerSpeed);
    type.Field("steerResponse", &CarController::steerResponse);
    type.Field("counterSteering", &CarController::counterSteering);
    type.Field("counterSteerFactor", &CarController::counterSteerFactor);
    type.Field("antiRollFrontHorizontal", &CarController::antiRollFrontHorizontal);
    type.Field("antiRollRearHorizontal", &CarController::antiRollRearHorizontal);
    type.Field("rollInfluence", &CarController::rollInfluence);
    type.Field("nitroForce", &CarController::nitroForce);
    type.Field("nitroDuration", &CarController::nitroDuration);
    type.Field("nitroRefillCharges", &CarController::nitroRefillCharges);
    type.Field("lightsOn", &CarController::lightsOn);
    type.Field("externalController", &CarController::externalController);
    type.Field("throttleInput", &CarController::throttleInput);
    type.Field("brakeInput", &CarController::brakeInput);
    type.Field("steerInput", &CarController::steerInput);
    type.Field("handbrakeInput", &CarController::handbrakeInput);
    type.Field("speedKmh", &CarController::speedKmh);
    type.Field("driftReports", &CarController::driftReports);
    type.Method("StartEngine", &CarController::StartEngine);
    type.Method("KillEngine", &CarController::KillEngine);
    type.Method("ToggleEngine", &CarController::ToggleEngine);
    type.Method("ActivateNitro", &CarController::ActivateNitro);
    type.Method("RefillNitro", &CarController::RefillNitro);
    // ResetCar is overloaded; the cast picks the member without arguments, as the bare name would
    // be ambiguous.
    type.Method("ResetCar", static_cast<void (CarController::*)()>(&CarController::ResetCar));
    type.Method("SetLights", &CarController::SetLights);
    type.Method("ToggleLights", &CarController::ToggleLights);
}
