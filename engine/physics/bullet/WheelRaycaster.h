#pragma once

// Private to packages/vehicle: Bullet types, for the controller's .cpp files only.
#include <btBulletDynamicsCommon.h>

// The wheels' ground probe: the nearest solid body along the ray, leaving out the car's own
// body and anything without contact response (triggers), so a car never stands on itself or
// on a trigger pad.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

  private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};
