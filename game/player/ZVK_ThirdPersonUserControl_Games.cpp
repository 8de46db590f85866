/*
 * Samples input every frame and applies it at the physics step. Update fills h, v and m_Jump from
 * the touch or keyboard source; FixedUpdate turns the axes into a world direction and hands it to
 * the motor with crouch and jump. The mode is looked up on each Update, so a change of controlMode
 * takes effect on the next one.
 */
#include "game/player/ZVK_ThirdPersonUserControl_Games.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "game/player/ZVK_GameControl.h"
#include "packages/character/CharacterMotor.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector3;
using Mode = ZVK_GameControl::ControlMode;

HT_REFLECT(ZVK_ThirdPersonUserControl_Games, engine::Component) {
    using M = ZVK_ThirdPersonUserControl_Games;
    type.Field("m_Character", &M::m_Character);
    type.Field("m_Cam", &M::m_Cam);
    type.Field("m_Jump", &M::m_Jump);
    type.Field("h", &M::h);
    type.Field("v", &M::v);
}

namespace {

// Keyboard play when the scene has no touch controls.
int CurrentMode() {
    const ZVK_GameControl* control = ZVK_GameControl::manager;
    return static_cast<int>(control ? control->controlMode : Mode::simple);
}

}  // namespace

void ZVK_ThirdPersonUserControl_Games::Start() {
    engine::Camera* camera = engine::Camera::main();
    m_Cam = camera ? &camera->gameObject() : nullptr;
    if (!m_Cam) engine::Log::Warning(kNoCameraWarning);
    m_Character = GetComponent<CharacterMotor>();
}

void ZVK_ThirdPersonUserControl_Games::Update() {
    const int mode = CurrentMode();
    // A jump already noted is kept until FixedUpdate uses it. Several frames can pass between
    // physics steps, and a later GetButtonDown would return false and wipe it.
    if (!m_Jump) ReadJump(mode);
    ReadAxes(mode);
}

void ZVK_ThirdPersonUserControl_Games::ReadJump(int mode) {
    if (mode == static_cast<int>(Mode::touch)) {
        if (ZVK_GameControl::jump) {
            m_Jump = true;
            // Cleared as it is taken over, so one touch gives one jump.
            ZVK_GameControl::jump = false;
        }
    } else if (mode == static_cast<int>(Mode::simple)) {
        m_Jump = Input::GetButtonDown("Jump");
    }
}

void ZVK_ThirdPersonUserControl_Games::ReadAxes(int mode) {
    if (mode == static_cast<int>(Mode::touch)) {
        h = Input::GetAxis("HorizontalJoystick");
        v = Input::GetAxis("VerticalJoystick");
    } else if (mode == static_cast<int>(Mode::simple)) {
        h = Input::GetAxis("Horizontal");
        v = Input::GetAxis("Vertical");
    }
}

void ZVK_ThirdPersonUserControl_Games::FixedUpdate() {
    const bool crouch = Input::GetKey(KeyCode::C);
    m_Move = CameraRelativeMove();
    // Applies in both modes: with v at 1 and h at 0, the move length drops from 1 to 0.5.
    if (Input::GetKey(KeyCode::LeftShift)) m_Move = m_Move * 0.5f;
    if (m_Character) m_Character->Move(m_Move, crouch, m_Jump);
    // Cleared after Move, so when several physics steps run before the next Update only the first
    // one jumps.
    m_Jump = false;
}

// Without a camera the axes follow the world's forward and right. With one, its forward is
// flattened and normalized first: a camera looking down along (0, -0.6, 0.8) gives (0, 0, 1), so
// its tilt neither slows the character nor pushes it into the ground.
Vector3 ZVK_ThirdPersonUserControl_Games::CameraRelativeMove() {
    if (!m_Cam) return Vector3::Forward() * v + Vector3::Right() * h;
    const engine::Transform& cam = m_Cam->transform();
    const Vector3 forward = cam.forward();
    m_CamForward = Vector3(forward.x, 0.0f, forward.z).normalized();
    return m_CamForward * v + cam.right() * h;
}
