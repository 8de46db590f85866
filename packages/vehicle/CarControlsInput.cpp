/*
 * Merges the on-screen controls, keyboard and gamepad into one set of driving inputs per frame and
 * hands it to a single car. Update picks the control mode, shows its panel, resolves the car
 * through controlledCar, combines the sources and ends with SetInputs. Nitro goes its own way, as
 * a single ActivateNitro call on the frame a press begins. When the component is disabled, the car
 * it controls is sent neutral inputs.
 */
#include "packages/vehicle/CarControlsInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "packages/vehicle/CarControlButton.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarSteeringWheel.h"
#include "packages/vehicle/VehicleControllerSettings.h"

using engine::Input;
using engine::KeyCode;
using engine::Mathf;

namespace {

// An unassigned button counts as not pressed, so a layout may leave out any of them.
bool Held(const CarControlButton* button) {
    return button && button->IsPressed();
}

void ShowIf(engine::GameObject* panel, bool show) {
    if (panel && panel->activeSelf() != show) panel->SetActive(show);
}

}  // namespace

CarControlMode CarControlsInput::ControlMode() {
    // Tilt is tested first, so it wins if both switches are on, and either switch overrides the
    // stored preference.
    if (VehicleControllerSettings::useAccelerometerForSteering) return CarControlMode::Tilt;
    if (VehicleControllerSettings::useSteeringWheelForSteering)
        return CarControlMode::SteeringWheel;
    // A missing preference, 0 or an unknown number such as 7 ends in the arrow buttons.
    switch (engine::Prefs::GetInt(CarController::kControlsKey, 0)) {
        case 1:
            return CarControlMode::SteeringWheel;
        case 2:
            return CarControlMode::Tilt;
        default:
            return CarControlMode::ArrowButtons;
    }
}

CarController* CarControlsInput::controlledCar() const {
    // A car set on the component is never swapped for the player's car: if it is externally driven
    // or inactive, the result is null and callers do nothing to a car.
    CarController* driven = car ? car : CarController::FindPlayerCar(world());
    if (!driven || driven->externalController || !driven->isActiveAndEnabled()) return nullptr;
    return driven;
}

void CarControlsInput::UseNitro() {
    if (CarController* driven = controlledCar()) driven->ActivateNitro();
}

void CarControlsInput::RefillNitro() {
    if (CarController* driven = controlledCar()) {
        driven->RefillNitro();
    } else {
        // With no car to control, the default count goes straight into the preferences, so the
        // refill is not lost.
        engine::Prefs::SetInt(CarController::kNitroChargesKey, CarController::kDefaultNitroCharges);
    }
}

void CarControlsInput::OnDisable() {
    if (CarController* driven = controlledCar()) driven->SetInputs(0.0f, 0.0f, 0.0f, false);
    // With the flag cleared, a nitro button found held in the first Update after enabling counts
    // as a new press.
    nitroWasPressed_ = false;
}

void CarControlsInput::ShowModePanels(CarControlMode mode) {
    // Panels are touched only when the mode changes; one that other code shows or hides in between
    // stays that way until the next change.
    if (shownMode_ == static_cast<int>(mode)) return;
    shownMode_ = static_cast<int>(mode);
    ShowIf(arrowControls, mode == CarControlMode::ArrowButtons);
    ShowIf(steeringWheelControls, mode == CarControlMode::SteeringWheel);
    ShowIf(tiltControls, mode == CarControlMode::Tilt);
}

float CarControlsInput::Tilt() const {
    auto& input = world().Service<engine::InputState>();
    // A published axis takes precedence over the SetTilt value, even while it reads 0.
    return input.HasAxis(tiltAxis) ? input.GetAxis(tiltAxis) : tilt_;
}

float CarControlsInput::ScreenSteer(CarControlMode mode) const {
    switch (mode) {
        case CarControlMode::SteeringWheel:
            return steeringWheel ? steeringWheel->value() : 0.0f;
        case CarControlMode::Tilt:
            // At the default sensitivity of 2, a tilt of 0.3 steers 0.6, and 0.5 already reaches
            // full lock.
            return Mathf::Clamp(Tilt() * tiltSensitivity, -1.0f, 1.0f);
        case CarControlMode::ArrowButtons:
            break;
    }
    // Left and right held together cancel to 0.
    return (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
}

void CarControlsInput::Update() {
    CarControlMode mode = ControlMode();
    // This comes before the car check, so the panels follow the mode even with no car to drive.
    ShowModePanels(mode);
    CarController* driven = controlledCar();
    if (!driven) return;

    float throttle = Held(gasButton) ? 1.0f : 0.0f;
    float brake = Held(brakeButton) ? 1.0f : 0.0f;
    float steer = ScreenSteer(mode);
    bool handbrake = Held(handbrakeButton);
    bool nitroPressed = Held(nitroButton);
    bool nitroDown = false;
    if (useKeyboard) {
        float vertical = Input::GetAxis("Vertical");
        // One axis feeds both pedals: at -0.6 the throttle keeps its button value, because Max
        // drops the negative, while the brake gets at least 0.6.
        throttle = Mathf::Max(throttle, vertical);
        brake = Mathf::Max(brake, -vertical);
        float horizontal = Input::GetAxis("Horizontal");
        // The stronger steering source wins instead of being added, and a tie keeps the on-screen
        // value.
        if (Mathf::Abs(horizontal) > Mathf::Abs(steer)) steer = horizontal;
        handbrake = handbrake || Input::GetKey(handbrakeKey);
        nitroDown = Input::GetKeyDown(nitroKey);
        if (nitroKey == KeyCode::LeftShift || nitroKey == KeyCode::RightShift)
            nitroDown =
                Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::RightShift);
    }
    if (useGamepad) {
        throttle = Mathf::Max(throttle, Input::GetGamepadAxis(engine::GamepadAxis::RightTrigger));
        brake = Mathf::Max(brake, Input::GetGamepadAxis(engine::GamepadAxis::LeftTrigger));
        handbrake = handbrake || Input::GetGamepadButton(handbrakePad);
        nitroDown = nitroDown || Input::GetGamepadButtonDown(nitroPad);
    }
    driven->SetInputs(throttle, brake, steer, handbrake);
    // The screen button only reports being held, so its press is found by comparing with the last
    // frame. Keys and pad buttons report the press themselves, and several sources in one frame
    // still make one call.
    if ((nitroPressed && !nitroWasPressed_) || nitroDown) driven->ActivateNitro();
    nitroWasPressed_ = nitroPressed;
}

HT_REFLECT(CarControlsInput, engine::Component) {
    type.Field("car", &CarControlsInput::car);
    type.Field("gasButton", &CarControlsInput::gasButton);
    type.Field("brakeButton", &CarControlsInput::brakeButton);
    type.Field("leftButton", &CarControlsInput::leftButton);
    type.Field("rightButton", &CarControlsInput::rightButton);
    type.Field("handbrakeButton", &CarControlsInput::handbrakeButton);
    type.Field("nitroButton", &CarControlsInput::nitroButton);
    type.Field("steeringWheel", &CarControlsInput::steeringWheel);
    type.Field("arrowControls", &CarControlsInput::arrowControls);
    type.Field("steeringWheelControls", &CarControlsInput::steeringWheelControls);
    type.Field("tiltControls", &CarControlsInput::tiltControls);
    type.Field("tiltSensitivity", &CarControlsInput::tiltSensitivity);
    type.Field("tiltAxis", &CarControlsInput::tiltAxis);
    type.Field("useKeyboard", &CarControlsInput::useKeyboard);
    type.Field("useGamepad", &CarControlsInput::useGamepad);
    type.Method("UseNitro", &CarControlsInput::UseNitro);
    type.Method("RefillNitro", &CarControlsInput::RefillNitro);
    type.Method("SetTilt", &CarControlsInput::SetTilt);
}
