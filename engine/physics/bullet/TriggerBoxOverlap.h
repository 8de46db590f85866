#pragma once

// Private to engine/physics: how a trigger box learns that it overlaps another box.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine {

// A trigger only needs to know whether it overlaps, not where the contact points are, so a box
// pair with a trigger on either side is tested with the separating axes of the two boxes and
// reports one point inside the overlap (at negative distance) instead of Bullet's full box-box
// contact (a car's trigger lies on the road and the ground all the time). Solid box pairs go on
// to Bullet's own algorithm.
class TriggerBoxOverlap final : public btActivatingCollisionAlgorithm {
  public:
    // Creates this for box pairs with a trigger, Bullet's box-box algorithm for the others.
    class CreateFunc final : public btCollisionAlgorithmCreateFunc {
      public:
        explicit CreateFunc(btCollisionAlgorithmCreateFunc& solid) : solid_(solid) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;

      private:
        btCollisionAlgorithmCreateFunc& solid_;
    };

    TriggerBoxOverlap(const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~TriggerBoxOverlap() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    // Whether two boxes (half extents about their poses) overlap; if so, `depth` is the least
    // push along one of the boxes' face axes that parts them and `normal` that axis, facing
    // from b to a.
    static bool Overlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                        const btVector3& halfB, btScalar& depth, btVector3& normal);

  private:
    // The boxes as last tested, and what the test gave: a parked car's trigger on the road
    // stays put for thousands of steps, and so does its answer. Kept apart because Bullet's
    // pool holds algorithms of a fixed, smaller size.
    struct Tested {
        btTransform a;
        btTransform b;
        btVector3 halfA;
        btVector3 halfB;
        bool overlap = false;
        btScalar depth = 0.0f;
        btVector3 normal;
        bool SameBoxes(const btTransform& a2, const btVector3& halfA2, const btTransform& b2,
                       const btVector3& halfB2) const;
    };

    static void AddOverlap(const Tested& tested, const btTransform& a, const btTransform& b,
                           btManifoldResult* result);

    btPersistentManifold* manifold_ = nullptr;
    std::unique_ptr<Tested> last_;  // made at the first test
};

}  // namespace engine
