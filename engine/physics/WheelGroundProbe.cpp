/*
 * Casts a single wheel ray without a vehicle: it flushes the scene, runs the wheel raycaster and
 * converts a hit to engine types.
 */
#include "engine/physics/WheelGroundProbe.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/WheelRaycaster.h"

namespace engine {

bool WheelGroundProbe::Cast(World& world, Vector3 from, Vector3 to, Method method,
                            Contact& contact) {
    PhysicsScene& scene = world.Service<Physics>().scene();
    scene.Flush();
    // Takes the place of the car to ignore; it is in no scene, so no body is left out on its
    // account.
    const btCollisionObject noChassis;
    WheelRaycaster raycaster(scene, noChassis, method == Method::Exact);
    btVehicleRaycaster::btVehicleRaycasterResult result;
    if (!raycaster.castRay(ToBt(from), ToBt(to), result)) return false;
    contact.fraction = result.m_distFraction;
    contact.point = FromBt(result.m_hitPointInWorld);
    contact.normal = FromBt(result.m_hitNormalInWorld);
    return true;
}

}  // namespace engine
