#pragma once

// Private to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

namespace engine {

// Decides which pairs of bodies the broadphase hands on: never two parts of one rigidbody,
// never two static colliders, solids only when one side is dynamic, and never two layers the
// collision matrix keeps apart. Bodies from outside the scene fall back to Bullet's groups.
class LayerCollisionFilter final : public btOverlapFilterCallback {
  public:
    LayerCollisionFilter() { ignored_.fill(0); }

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

    void SetIgnored(int layerA, int layerB, bool ignore);
    bool Ignored(int layerA, int layerB) const;

  private:
    std::array<uint32_t, 32> ignored_;
};

}  // namespace engine
