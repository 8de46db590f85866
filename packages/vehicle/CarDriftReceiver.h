#pragma once

// Told by a car's controller, every physics step while it drives, whether the car is drifting:
// true when the rear-left wheel's sideways skid reading is above CarController::kDriftSkid.
// The receiver hooks itself into CarController::carPhysics and clears it when it goes.
class CarDriftReceiver {
  public:
    virtual void UpdateDriftStatus(bool isdrift) = 0;

  protected:
    ~CarDriftReceiver() = default;
};
