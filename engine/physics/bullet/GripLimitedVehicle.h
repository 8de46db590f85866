#pragma once

// Private to engine/physics.
#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's raycast vehicle, with a driven wheel's push held to its grip also when the wheel
// has no sideways impulse. Bullet scales a sliding wheel's impulses down to its grip only when
// the wheel also pushes sideways; on exact flat ground a car running dead straight has no
// sideways speed at all, and a wheel without grip would then pull with the engine's whole
// force. Such a wheel gets the push (and the skid reading) Bullet gives it with the least
// sideways impulse.
class GripLimitedVehicle final : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;

    void updateFriction(btScalar timeStep) override;

  private:
    // The chassis's speed at the wheel's contact along its axle (in the ground plane), worked
    // out the way Bullet works out the sideways impulse.
    btScalar SideSpeed(int wheel);
};

}  // namespace engine
