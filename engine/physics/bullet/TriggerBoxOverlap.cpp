/*
 * Tests box pairs with a trigger by separating axes and hands solid pairs to Bullet's own
 * algorithm. CreateFunc makes that choice when the dispatcher asks for an algorithm. Each
 * processCollision then empties the pair's manifold and adds at most one contact to it through
 * AddOverlap. The last poses, sizes and answer are kept, so a pair that has not moved skips
 * Overlap, but its contact still has to be added again because the manifold was just cleared.
 */
#include "engine/physics/bullet/TriggerBoxOverlap.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <cmath>
#include <new>

namespace engine {

// The dispatcher hands out algorithms from a pool sized for Bullet's own.
static_assert(sizeof(TriggerBoxOverlap) <= sizeof(btConvexConvexAlgorithm));

namespace {
// The smallest sine of the angle between two edges at which their cross product still counts as an
// axis.
constexpr btScalar kParallel = 1e-6f;

bool IsTrigger(const btCollisionObjectWrapper* body) {
    return !body->getCollisionObject()->hasContactResponse();
}

// The cast is unchecked, so this algorithm may only be given pairs in which both shapes are boxes.
const btBoxShape& BoxOf(const btCollisionObjectWrapper* body) {
    return *static_cast<const btBoxShape*>(body->getCollisionShape());
}

// Exact on purpose of the cache: with no tolerance, the slightest movement brings a new test. The
// unused fourth component is left out.
bool Same(const btVector3& x, const btVector3& y) {
    return x.x() == y.x() && x.y() == y.y() && x.z() == y.z();
}

bool Same(const btTransform& x, const btTransform& y) {
    for (int i = 0; i < 3; ++i)
        if (!Same(x.getBasis()[i], y.getBasis()[i])) return false;
    return Same(x.getOrigin(), y.getOrigin());
}
}  // namespace

bool TriggerBoxOverlap::Tested::SameBoxes(const btTransform& a2, const btVector3& halfA2,
                                          const btTransform& b2, const btVector3& halfB2) const {
    return Same(a, a2) && Same(b, b2) && Same(halfA, halfA2) && Same(halfB, halfB2);
}

btCollisionAlgorithm* TriggerBoxOverlap::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!IsTrigger(body0) && !IsTrigger(body1))
        return solid_.CreateCollisionAlgorithm(info, body0, body1);
    // The block belongs to the dispatcher, so the object is built in place; its destructor must
    // still run to let go of the manifold and the kept test.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxOverlap));
    return new (memory) TriggerBoxOverlap(info, body0, body1);
}

TriggerBoxOverlap::TriggerBoxOverlap(const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
    // For a pair the dispatcher filters out, manifold_ stays null and processCollision returns at
    // once.
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
        manifold_ =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
}

TriggerBoxOverlap::~TriggerBoxOverlap() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerBoxOverlap::processCollision(const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1,
                                         const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    // Without this, the contact of an earlier step would stay after the boxes part; an empty
    // manifold is how the end of an overlap shows.
    manifold_->clearManifold();
    const btTransform& a = body0->getWorldTransform();
    const btTransform& b = body1->getWorldTransform();
    // Bullet stores a box's half extents less its margin, so the margin is added back to get the
    // full size.
    const btVector3 halfA = BoxOf(body0).getHalfExtentsWithMargin();
    const btVector3 halfB = BoxOf(body1).getHalfExtentsWithMargin();
    if (!last_) {
        last_ = std::make_unique<Tested>();
    } else if (last_->SameBoxes(a, halfA, b, halfB)) {
        AddOverlap(*last_, a, b, result);
        return;
    }
    Tested& tested = *last_;
    tested.a = a;
    tested.b = b;
    tested.halfA = halfA;
    tested.halfB = halfB;
    tested.overlap = Overlap(a, halfA, b, halfB, tested.depth, tested.normal);
    AddOverlap(tested, a, b, result);
}

void TriggerBoxOverlap::AddOverlap(const Tested& tested, const btTransform& a, const btTransform& b,
                                   btManifoldResult* result) {
    // This comes first because depth and normal may hold leftovers from the axes tried before one
    // parted the boxes.
    if (!tested.overlap) return;
    // Where the point lies does not matter: of a trigger's contacts only the overlap is read.
    result->addContactPoint(tested.normal, (a.getOrigin() + b.getOrigin()) * 0.5f, -tested.depth);
}

bool TriggerBoxOverlap::Overlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                                const btVector3& halfB, btScalar& depth, btVector3& normal) {
    // The fifteen separating axes, worked in a's frame: r[i][j] is a's axis i against b's
    // axis j, so the cross-product axes need neither a square root nor a division (whether
    // boxes part along an axis does not depend on its length).
    btVector3 axisA[3];
    btVector3 axisB[3];
    for (int i = 0; i < 3; ++i) {
        axisA[i] = a.getBasis().getColumn(i);
        axisB[i] = b.getBasis().getColumn(i);
    }
    btScalar r[3][3];
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axisA[i].dot(axisB[j]);
            absR[i][j] = std::fabs(r[i][j]);
        }
    const btVector3 between = a.getOrigin() - b.getOrigin();
    btScalar t[3];
    for (int i = 0; i < 3; ++i) t[i] = axisA[i].dot(between);

    depth = BT_LARGE_FLOAT;
    // The face axes have unit length, so the overlap is a real distance, and boxes that just touch
    // count as apart. For two cubes with half extents of 0.5 and a's centre 0.8 below b's on x,
    // reach is 1 and apart is -0.8: the depth becomes 0.2 and the normal -x, from b to a. On equal
    // overlaps the axis tried first stays.
    auto face = [&](btScalar reach, btScalar apart, const btVector3& axis) {
        const btScalar overlap = reach - std::fabs(apart);
        if (overlap <= 0.0f) return false;
        if (overlap < depth) {
            depth = overlap;
            normal = apart < 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        // Sums both boxes' half widths along the axis. With all half extents 1 and b turned 45
        // degrees about y, the reach along a's x is 1 + 0.707 + 0 + 0.707, about 2.41.
        const btScalar reachOfA =
            halfA[i] + halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (!face(reachOfA, t[i], axisA[i])) return false;
        const btScalar reachOfB =
            halfA[0] * absR[0][i] + halfA[1] * absR[1][i] + halfA[2] * absR[2][i] + halfB[i];
        if (!face(reachOfB, axisB[i].dot(between), axisB[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // a's axis i across b's axis j, in a's frame: (0, -r[2][j], r[1][j]) for i = 0.
            const btScalar lengthSq = r[i1][j] * r[i1][j] + r[i2][j] * r[i2][j];
            // For parallel edges reach and apart both come out near zero, and rounding alone could
            // then show a gap that is not there.
            if (lengthSq < kParallel * kParallel) continue;  // parallel edges: faces decide
            const btScalar reach = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j] +
                                   halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
            const btScalar apart = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // Reach and apart are both scaled by the axis's length, so only the sign of their
            // difference means anything; depth and normal therefore come from the face axes alone.
            if (reach - std::fabs(apart) <= 0.0f) return false;
        }
    }
    return true;
}

}  // namespace engine
