#include "engine/physics/bullet/TriggerBoxOverlap.h"

#include <cmath>
#include <new>

namespace engine {

namespace {
constexpr btScalar kParallel = 1e-6f;

bool IsTrigger(const btCollisionObjectWrapper* body) {
    return !body->getCollisionObject()->hasContactResponse();
}

const btBoxShape& BoxOf(const btCollisionObjectWrapper* body) {
    return *static_cast<const btBoxShape*>(body->getCollisionShape());
}
}  // namespace

btCollisionAlgorithm* TriggerBoxOverlap::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!IsTrigger(body0) && !IsTrigger(body1))
        return solid_.CreateCollisionAlgorithm(info, body0, body1);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxOverlap));
    return new (memory) TriggerBoxOverlap(info, body0, body1);
}

TriggerBoxOverlap::TriggerBoxOverlap(const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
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
    manifold_->clearManifold();
    const btTransform& a = body0->getWorldTransform();
    const btTransform& b = body1->getWorldTransform();
    btScalar depth = 0.0f;
    btVector3 normal;
    if (!Overlap(a, BoxOf(body0).getHalfExtentsWithMargin(), b,
                 BoxOf(body1).getHalfExtentsWithMargin(), depth, normal))
        return;
    // Where the point lies does not matter: of a trigger's contacts only the overlap is read.
    result->addContactPoint(normal, (a.getOrigin() + b.getOrigin()) * 0.5f, -depth);
}

bool TriggerBoxOverlap::Overlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                                const btVector3& halfB, btScalar& depth, btVector3& normal) {
    const btMatrix3x3& basisA = a.getBasis();
    const btMatrix3x3& basisB = b.getBasis();
    const btVector3 between = a.getOrigin() - b.getOrigin();
    depth = BT_LARGE_FLOAT;
    auto test = [&](btVector3 axis) {
        const btScalar length = axis.length();
        if (length < kParallel) return true;  // parallel edges: the face axes decide
        axis /= length;
        btScalar reachA = 0.0f;
        btScalar reachB = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reachA += halfA[i] * std::fabs(basisA.getColumn(i).dot(axis));
            reachB += halfB[i] * std::fabs(basisB.getColumn(i).dot(axis));
        }
        const btScalar apart = between.dot(axis);
        const btScalar overlap = reachA + reachB - std::fabs(apart);
        if (overlap <= 0.0f) return false;
        if (overlap < depth) {
            depth = overlap;
            normal = apart < 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(basisA.getColumn(i)) || !test(basisB.getColumn(i))) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(basisA.getColumn(i).cross(basisB.getColumn(j)))) return false;
    return true;
}

}  // namespace engine
