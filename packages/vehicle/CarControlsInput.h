#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "packages/vehicle/CarControlMode.h"

namespace engine {
class GameObject;
}  // namespace engine
class CarControlButton;
class CarController;
class CarSteeringWheel;

// The player's driving controls. Every frame it sets the inputs of its car (or, with none set,
// of the car the player drives; never of a car an AI drives) from the on-screen controls of
// the current control mode, from the keyboard ("Vertical" for gas and brake, "Horizontal" for
// steering, handbrakeKey, nitroKey) and from the gamepad (right trigger gas, left trigger brake
// and reverse, the left stick through "Horizontal", handbrakePad, nitroPad); the game may
// rebind the keys and buttons. The mode comes from the steering
// switches of VehicleControllerSettings, or with both off from the "Controls" preference; only
// the panel of that mode is shown.
class CarControlsInput : public engine::Component {
  public:
    CarController* car = nullptr;
    CarControlButton* gasButton = nullptr;
    CarControlButton* brakeButton = nullptr;
    CarControlButton* leftButton = nullptr;
    CarControlButton* rightButton = nullptr;
    CarControlButton* handbrakeButton = nullptr;
    CarControlButton* nitroButton = nullptr;
    CarSteeringWheel* steeringWheel = nullptr;
    engine::GameObject* arrowControls = nullptr;          // shown in arrow-button mode
    engine::GameObject* steeringWheelControls = nullptr;  // shown in steering-wheel mode
    engine::GameObject* tiltControls = nullptr;           // shown in tilt mode
    float tiltSensitivity = 2.0f;                         // steer per unit of sideways tilt
    std::string tiltAxis = "Tilt";  // input axis a device backend publishes its tilt on
    bool useKeyboard = true;
    bool useGamepad = true;
    engine::KeyCode handbrakeKey = engine::KeyCode::Space;
    engine::KeyCode nitroKey = engine::KeyCode::LeftShift;  // either Shift while it is a Shift
    engine::GamepadButton handbrakePad = engine::GamepadButton::A;
    engine::GamepadButton nitroPad = engine::GamepadButton::RightShoulder;

    static CarControlMode ControlMode();

    // Sideways tilt of the device (-1 left .. 1 right), for backends without the tilt axis.
    void SetTilt(float tilt) { tilt_ = tilt; }
    // The nitro button's call: one charge, when the car can take it.
    void UseNitro();
    // After the game stored fresh charges: fills the car's nitro.
    void RefillNitro();
    CarController* controlledCar() const;

    void OnDisable() override;
    void Update() override;

  private:
    void ShowModePanels(CarControlMode mode);
    float ScreenSteer(CarControlMode mode) const;
    float Tilt() const;

    float tilt_ = 0.0f;
    bool nitroWasPressed_ = false;
    int shownMode_ = -1;
};
