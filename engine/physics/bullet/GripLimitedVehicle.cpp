/*
 * Wraps Bullet's friction pass for driven wheels whose side speed is exactly zero. Before the
 * pass, updateFriction cuts such a wheel's engine force to what its grip can carry; afterwards it
 * puts the force back and caps the skid reading at the same share.
 */
#include "engine/physics/bullet/GripLimitedVehicle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
constexpr btScalar kForwardFactor = 0.5f;  // Bullet's weight of the forward impulse against grip

struct Capped {
    int wheel;
    btScalar engineForce;
    btScalar skid;
};
}  // namespace

btScalar GripLimitedVehicle::SideSpeed(int wheel) {
    const btWheelInfo& info = getWheelInfo(wheel);
    const btMatrix3x3& basis = getWheelTransformWS(wheel).getBasis();
    const int right = getRightAxis();
    btVector3 axle(basis[0][right], basis[1][right], basis[2][right]);
    const btVector3& normal = info.m_raycastInfo.m_contactNormalWS;
    axle -= normal * axle.dot(normal);
    axle = axle.normalize();
    const btRigidBody& chassis = *getRigidBody();
    const btVector3 at = info.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    return axle.dot(chassis.getVelocityInLocalPoint(at));
}

void GripLimitedVehicle::updateFriction(btScalar timeStep) {
    std::vector<Capped> capped;
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& info = getWheelInfo(i);
        if (!info.m_raycastInfo.m_isInContact || info.m_engineForce == 0.0f) continue;
        if (SideSpeed(i) != 0.0f) continue;  // Bullet holds this one to its grip itself
        const btScalar grip = info.m_wheelsSuspensionForce * timeStep * info.m_frictionSlip;
        const btScalar push = kForwardFactor * std::fabs(info.m_engineForce * timeStep);
        if (!(push > grip)) continue;
        // An engine force of 800 over 0.02 s weighs 8 against a grip of 2, so the share is 0.25
        // and Bullet sees a force of 200.
        const btScalar share = grip / push;
        capped.push_back({i, info.m_engineForce, share});
        info.m_engineForce *= share;
    }
    btRaycastVehicle::updateFriction(timeStep);
    for (const Capped& c : capped) {
        btWheelInfo& info = getWheelInfo(c.wheel);
        // Without this the wheel would start the next step with its force already cut.
        info.m_engineForce = c.engineForce;
        info.m_skidInfo = std::min(info.m_skidInfo, c.skid);
    }
}

}  // namespace engine
