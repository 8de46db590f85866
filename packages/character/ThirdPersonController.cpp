/*
 * Turns the input record into motor requests, camera target rotation and animator parameters once
 * per frame. Update keeps a fixed order: Walk settles the heading and speed that Turn then reads,
 * JumpAndFall settles the jump state and air time, and Animate publishes the results last. Yaws
 * are degrees with 0 along +z, growing towards +x, which is why Atan2 is given x before z.
 */
#include "packages/character/ThirdPersonController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "packages/character/CharacterMotor.h"
#include "packages/character/ThirdPersonInput.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Signed degrees in (-180, 180], for pitch read back from a rotation.
float Signed(float degrees) {
    // 350 comes back as -10, so a pitch read from a rotation can be compared with limits such as
    // -30 and 70.
    return Mathf::DeltaAngle(0.0f, degrees);
}

}  // namespace

void ThirdPersonController::Awake() {
    Bind();
}

// Repeated every frame, though each lookup runs only while its pointer is null. The motor and the
// input are added when missing, so the steps after it in Update use them unchecked. The animator
// is optional and may stay null.
void ThirdPersonController::Bind() {
    if (!motor_) motor_ = GetComponent<CharacterMotor>();
    if (!motor_) motor_ = &gameObject().AddComponent<CharacterMotor>();
    if (!input_) input_ = GetComponent<ThirdPersonInput>();
    if (!input_) input_ = &gameObject().AddComponent<ThirdPersonInput>();
    if (!animator_) animator_ = GetComponentInChildren<engine::Animator>();
}

bool ThirdPersonController::Grounded() const {
    // The motor is unknown until Bind has run; a caller asking earlier gets false.
    return motor_ && motor_->isGrounded();
}

void ThirdPersonController::Update() {
    Bind();
    float dt = engine::Time::deltaTime();
    Walk(dt);
    Turn(dt);
    JumpAndFall(dt);
    TurnCameraTarget(dt);
    Animate();
}

float ThirdPersonController::CameraYaw() const {
    const engine::Transform* camera = CameraTransform;
    if (!camera) {
        if (const engine::Camera* main = engine::Camera::main()) camera = &main->transform();
    }
    if (!camera) return 0.0f;
    Vector3 forward = camera->forward();
    // With almost no horizontal part, forward would give an arbitrary yaw.
    if (Vector2(forward.x, forward.z).sqrMagnitude() < Mathf::Epsilon) {
        forward = camera->up();  // looking straight down: its top points ahead
    }
    return Mathf::Atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

// Example with the default speeds: input (0.5, 0) and a camera yaw of 90 give a heading of 90 + 90
// = 180 and a wanted speed of 2 * 0.5 = 1 m/s.
void ThirdPersonController::Walk(float dt) {
    Vector2 move = Vector2::ClampMagnitude(input_->move, 1.0f);
    inputMagnitude_ = move.magnitude();
    bool moving = inputMagnitude_ > Mathf::Epsilon;
    if (moving) {
        // Set only while there is input, so a character that is slowing down keeps its last
        // direction.
        headingYaw_ = Mathf::Atan2(move.x, move.y) * Mathf::Rad2Deg + CameraYaw();
        headingSet_ = true;
    }
    float walking = Mathf::Max(MoveSpeed, 0.0f);
    // The test on walking keeps sprint from moving a character frozen by a MoveSpeed of 0.
    float top = input_->sprint && walking > 0.0f ? Mathf::Max(SprintSpeed, walking) : walking;
    float wanted = moving ? top * inputMagnitude_ : 0.0f;
    // At 20 m/s² and a dt of 0.02 the speed changes by at most 0.4 a frame, so reaching 2 m/s
    // takes about five frames.
    speed_ = Mathf::MoveTowards(speed_, wanted, Acceleration * dt);
    Vector3 heading = Quaternion::Euler(0.0f, headingYaw_, 0.0f) * Vector3::Forward();
    motor_->SetMoveVelocity(headingSet_ ? heading * speed_ : Vector3::Zero());
}

void ThirdPersonController::Turn(float dt) {
    // Before the first input there is no heading to turn to, and a standing character keeps its
    // facing. A frame without elapsed time has nothing to smooth over.
    if (!headingSet_ || speed_ <= Mathf::Epsilon || dt <= 0.0f) return;
    float yaw = transform().eulerAngles().y;
    yaw = Mathf::SmoothDampAngle(yaw, headingYaw_, turnVelocity_, RotationSmoothTime, dt);
    motor_->SetFacing(Quaternion::Euler(0.0f, yaw, 0.0f));
}

// A press jumps once: the flag is used up here whether or not the character could jump.
void ThirdPersonController::JumpAndFall(float dt) {
    bool grounded = motor_->isGrounded();
    if (grounded) {
        // jumping_ still set on the ground means the jump has ended. The cooldown starts here and
        // runs down only while grounded, beginning with this same frame.
        if (jumping_) cooldown_ = JumpCooldown;  // just landed
        jumping_ = false;
        airTime_ = 0.0f;
        cooldown_ = Mathf::Max(0.0f, cooldown_ - dt);
    } else {
        airTime_ += dt;
    }
    if (!input_->jump) return;
    input_->jump = false;
    // A press in the air was already cleared above, so it is not saved for the landing. jumping_
    // follows the motor's answer: a refused jump is not shown to the animator.
    if (grounded && cooldown_ <= 0.0f && motor_->Jump()) jumping_ = true;
}

void ThirdPersonController::TurnCameraTarget(float dt) {
    if (!CameraTarget) return;
    // The target's rotation is read once; from then on the two stored angles are the source, and
    // the next look input overwrites a rotation set elsewhere.
    if (!cameraAnglesRead_) {
        Vector3 angles = CameraTarget->eulerAngles();
        cameraPitch_ = Signed(angles.x);
        cameraYaw_ = angles.y;
        cameraAnglesRead_ = true;
    }
    Vector2 look = input_->look;
    if (look.sqrMagnitude() < Mathf::Epsilon) return;
    // Yaw wraps while pitch is clamped: 350 plus 12 becomes 2, but a pitch of 65 plus 12 stops at
    // the default limit of 70. Looking up lowers the pitch, hence the minus.
    cameraYaw_ = Mathf::Repeat(cameraYaw_ + look.x * LookSpeed * dt, 360.0f);
    cameraPitch_ =
        Mathf::Clamp(cameraPitch_ - look.y * LookSpeed * dt, CameraPitchMin, CameraPitchMax);
    CameraTarget->SetRotation(Quaternion::Euler(cameraPitch_, cameraYaw_, 0.0f));
}

void ThirdPersonController::Animate() {
    if (!animator_ || !animator_->runtimeAnimatorController()) return;
    // The check lets a controller declare only some of the parameters.
    auto setFloat = [this](const char* name, float value) {
        if (animator_->HasParameter(name)) animator_->SetFloat(name, value);
    };
    auto setBool = [this](const char* name, bool value) {
        if (animator_->HasParameter(name)) animator_->SetBool(name, value);
    };
    bool grounded = motor_->isGrounded();
    setFloat("Speed", speed_);
    // Without input this is 1, the default that ThirdPersonAnimatorController::Build gives the
    // parameter, and not 0.
    setFloat("MotionSpeed", inputMagnitude_ > Mathf::Epsilon ? inputMagnitude_ : 1.0f);
    setBool("Grounded", grounded);
    setBool("Jump", jumping_);
    // Short drops, such as off a step, stay below the delay. The descent of a jump does not count
    // either, since jumping_ holds until the landing.
    setBool("FreeFall", !grounded && !jumping_ && airTime_ > FreeFallDelay);
}

HT_REFLECT(ThirdPersonController, engine::Component) {
    type.Field("MoveSpeed", &ThirdPersonController::MoveSpeed);
    type.Field("SprintSpeed", &ThirdPersonController::SprintSpeed);
    type.Field("Acceleration", &ThirdPersonController::Acceleration);
    type.Field("RotationSmoothTime", &ThirdPersonController::RotationSmoothTime);
    type.Field("JumpCooldown", &ThirdPersonController::JumpCooldown);
    type.Field("FreeFallDelay", &ThirdPersonController::FreeFallDelay);
    type.Field("CameraTarget", &ThirdPersonController::CameraTarget);
    type.Field("CameraTransform", &ThirdPersonController::CameraTransform);
    type.Field("LookSpeed", &ThirdPersonController::LookSpeed);
    type.Field("CameraPitchMin", &ThirdPersonController::CameraPitchMin);
    type.Field("CameraPitchMax", &ThirdPersonController::CameraPitchMax);
}
