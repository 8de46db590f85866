#pragma once

// Private to engine/physics: what else wheel rays may meet besides the static ground.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

// The solid bodies the ground grid does not answer for (moving bodies, static spheres,
// capsules and hulls), by their broadphase boxes hashed into ground-plane cells, so that a
// wheel ray runs Bullet's exact test only on the bodies whose boxes it crosses instead of
// walking Bullet's whole broadphase. Rebuilt whenever bodies move (once per step), are added
// or removed.
class WheelObstacleIndex {
  public:
    void Build(const std::vector<std::unique_ptr<PhysicsBody>>& bodies);
    // Bodies were added or removed, or the ground grid took others in: the next build looks
    // through them all again (between such changes it re-reads only the bodies it holds).
    void BodiesChanged() { candidatesStale_ = true; }
    // The closest body on the segment, other than `skip`; fills Bullet's ray result.
    bool Cast(const btVector3& from, const btVector3& to, const btCollisionObject& skip,
              btCollisionWorld::ClosestRayResultCallback& result);
    // Appends the bodies whose boxes overlap the box from `min` to `max`, each once.
    void Gather(const btVector3& min, const btVector3& max, std::vector<btCollisionObject*>& out);

  private:
    struct Entry {
        btCollisionObject* object;
        btVector3 min, max;
    };
    static uint32_t Bucket(int x, int z);
    void NextMark();

    void GatherCandidates(const std::vector<std::unique_ptr<PhysicsBody>>& bodies);

    std::vector<btRigidBody*> candidates_;  // solid, not ground, in the bodies' order
    bool candidatesStale_ = true;
    std::vector<Entry> entries_;
    std::vector<uint32_t> hashed_;  // kept between builds, so a build allocates nothing
    std::vector<uint32_t> filled_;
    std::vector<uint32_t>
        bucketStart_;  // bucket i's entries are bucketEntries_[start[i], start[i+1])
    std::vector<uint32_t> bucketEntries_;
    std::vector<uint32_t> wide_;
    std::vector<uint32_t> seen_;
    uint32_t cast_ = 0;
};

}  // namespace engine
