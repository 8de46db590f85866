#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// The gameplay scene's touch-control hub: the control mode, the touch jump request, the
// joystick knob, and the three HUD buttons other components show and hide. Hiding the HUD
// freezes the walking character through ResetJoystick; showing it unfreezes it through
// RestoreJoystick.
class ZVK_GameControl : public engine::Component {
  public:
    enum class ControlMode { simple = 1, touch = 2 };
    using JoystickAction = std::function<void()>;

    static constexpr float kWalkingSpeed = 2.0f;

    static inline ZVK_GameControl* manager = nullptr;
    // A touch jump waiting for the user control to pass it on; cleared when consumed.
    static inline bool jump = false;
    // The knob's anchored position (x, y) before the first frame; z is 0.
    static inline engine::Vector3 initialHandlePosition;
    // Subscription lists; each control subscribes its own reset and restore before its first
    // frame and takes them off when it goes. Nothing in the game raises them: the HUD calls
    // the operations directly.
    struct JoystickSubscription {
        const ZVK_GameControl* owner = nullptr;
        JoystickAction action;
    };
    static inline std::vector<JoystickSubscription> OnJoystickReset;
    static inline std::vector<JoystickSubscription> OnJoystickRestore;

    // Vehicle button values, recorded for whoever wants them.
    static inline float accelFwd = 0.0f;
    static inline float accelBack = 0.0f;
    static inline float steerAmount = 0.0f;
    static inline bool brake = false;
    static inline bool shift = false;
    static inline bool driving = false;
    // Blocks GetInVehicle/GetOutVehicle while non-zero; nothing here counts it down.
    static inline float drivingTimer = 0.0f;

    ControlMode controlMode = ControlMode::simple;
    engine::RectTransform* joystickHandle = nullptr;
    engine::GameObject* getInVehicle = nullptr;
    engine::GameObject* ManChange = nullptr;
    engine::GameObject* AnimalChange = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Walking speed of the current player to 0 / 2, knob back to its start.
    void ResetJoystick();
    void RestoreJoystick();
    // Touch jump button.
    void Jumping();

    void VehicleAccelForward(float amount);
    void VehicleAccelBack(float amount);
    void VehicleSteer(float amount);
    void VehicleHandBrake(bool HBrakeing);
    void VehicleShift(bool Shifting);
    void GetInVehicle();
    void GetOutVehicle();

    // Calls every subscriber of the list.
    static void Raise(const std::vector<JoystickSubscription>& subscriptions);

  private:
    void Unsubscribe(std::vector<JoystickSubscription>& subscriptions) const;
    void SetPlayerWalkingSpeed(float speed);
    void PutHandleBack();
};
