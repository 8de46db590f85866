#pragma once

// How every car is steered, chosen in the settings screens and read by the vehicle
// controller: by tilting the phone, by the on-screen steering wheel, or (both off) by the
// arrow buttons. Class-wide, so the choice reaches cars that do not exist yet.
class VehicleControllerSettings {
  public:
    static inline bool useAccelerometerForSteering = false;
    static inline bool useSteeringWheelForSteering = false;

    // Both off: the arrow buttons.
    static bool UsesArrowButtons() {
        return !useAccelerometerForSteering && !useSteeringWheelForSteering;
    }
};
