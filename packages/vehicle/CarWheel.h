#pragma once

#include "engine/core/Component.h"

// One wheel of a car: its object sits at the top of the suspension (the hard point), the wheel
// hangs below it by up to suspensionRestLength, and the first child is the visible wheel that
// the car's controller places every frame. The controller reads the settings each physics
// step and writes the wheel's readings back. A disabled wheel takes no part in driving.
class CarWheel : public engine::Component {
  public:
    float radius = 0.35f;               // m
    float suspensionRestLength = 0.3f;  // m
    float suspensionTravel = 0.3f;      // m of compression allowed from rest
    float suspensionStiffness = 25.0f;  // spring force per unit of car mass and metre
    float dampingCompression = 2.4f;    // per unit of car mass
    float dampingRelaxation = 3.2f;     // per unit of car mass
    float frictionSlip = 1.6f;          // grip: ground force at most this times the load

    // --- readings, written by the controller every physics step ---
    bool isGrounded() const { return grounded_; }
    // Sideways velocity of the contact point along the wheel's axle, over its speed (at least
    // CarController::kSlipReferenceSpeed): 0 while rolling true, ±1 when sliding sideways.
    float sidewaysSlip() const { return sidewaysSlip_; }
    // 0 while the tyre holds, towards ±1 as it spins (+) or locks (-).
    float forwardSlip() const { return forwardSlip_; }
    float compression() const { return compression_; }  // 0 at rest length .. 1 at full travel
    float steerAngle() const { return steerAngle_; }    // degrees, + to the right
    float rpm() const { return rpm_; }

  private:
    friend class CarController;
    void ClearReadings();

    bool grounded_ = false;
    float sidewaysSlip_ = 0.0f;
    float forwardSlip_ = 0.0f;
    float compression_ = 0.0f;
    float steerAngle_ = 0.0f;
    float rpm_ = 0.0f;
};
