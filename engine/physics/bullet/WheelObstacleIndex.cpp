/*
 * Indexes the solid bodies the ground grid did not take, hashing the cells their bounds cover into
 * a fixed number of buckets. The candidate list is gathered only when stale and reads the
 * wheelGround flags, so WheelGroundGrid::Build has to set those first. Build then copies each
 * candidate's current broadphase bounds and lays out the buckets. Gather and Cast look bodies up
 * by these copies, so one that has moved since is found only where it was.
 */
#include "engine/physics/bullet/WheelObstacleIndex.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// SphereSweep's kIndexCellMeters repeats this size and has to change with it.
constexpr btScalar kCellMeters = 8.0f;
constexpr uint32_t kBuckets = 1024;  // a power of two
constexpr long kMostCellsPerEntry = 64;

int CellOf(btScalar coordinate) {
    return static_cast<int>(std::floor(coordinate / kCellMeters));
}

bool Overlaps(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
              const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() &&
           maxA.y() >= minB.y() && minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

// Visits an inclusive range that nothing clamps, so callers must keep the box finite and small;
// Build sends large entries to wide_ for this reason.
template <class Visit>
void ForCells(const btVector3& min, const btVector3& max, Visit visit) {
    for (int z = CellOf(min.z()); z <= CellOf(max.z()); ++z)
        for (int x = CellOf(min.x()); x <= CellOf(max.x()); ++x) visit(x, z);
}
}  // namespace

uint32_t WheelObstacleIndex::Bucket(int x, int z) {
    // Negative cells wrap on the cast to unsigned, which is well defined. Cell (1, 0) lands in
    // bucket 93. Different cells can share a bucket, so its entries still need a bounds check.
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return h & (kBuckets - 1);
}

void WheelObstacleIndex::GatherCandidates(const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
    candidates_.clear();
    for (const auto& body : bodies)
        if (!body->wheelGround && !body->trigger && body->object->hasContactResponse())
            candidates_.push_back(body->object.get());
    candidatesStale_ = false;
}

void WheelObstacleIndex::Build(const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
    // The list holds raw pointers between builds, so it must be marked stale before a body in it
    // is destroyed.
    if (candidatesStale_) GatherCandidates(bodies);
    entries_.clear();
    wide_.clear();
    for (btRigidBody* object : candidates_) {
        // Asked at each Build, since only a body in the world has a proxy to read bounds from; one
        // that returns is picked up again.
        if (!object->isInWorld() || !object->getBroadphaseHandle()) continue;
        const btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
        entries_.push_back({object, proxy.m_aabbMin, proxy.m_aabbMax});
    }
    bucketStart_.assign(kBuckets + 1, 0);
    // A member's storage is used here, and for filled below, so that repeated builds reuse the
    // memory.
    std::vector<uint32_t>& hashed = hashed_;
    hashed.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Counted in doubles before any cell is cast to int, which could not hold very distant
        // bounds.
        const double across =
            std::floor(e.max.x() / kCellMeters) - std::floor(e.min.x() / kCellMeters) + 1;
        const double deep =
            std::floor(e.max.z() / kCellMeters) - std::floor(e.min.z() / kCellMeters) + 1;
        if (!(across * deep <= kMostCellsPerEntry)) {  // also catches infinities
            wide_.push_back(i);
            continue;
        }
        hashed.push_back(i);
        // If two cells of one entry share a bucket, it is counted twice here and written twice
        // below, so the totals agree; queries drop the repeat by its mark.
        ForCells(e.min, e.max, [&](int x, int z) { ++bucketStart_[Bucket(x, z) + 1]; });
    }
    for (uint32_t b = 1; b <= kBuckets; ++b) bucketStart_[b] += bucketStart_[b - 1];
    bucketEntries_.resize(bucketStart_.back());
    std::vector<uint32_t>& filled = filled_;
    filled.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (uint32_t i : hashed)
        ForCells(entries_[i].min, entries_[i].max,
                 [&](int x, int z) { bucketEntries_[filled[Bucket(x, z)]++] = i; });
    // Indices name different entries after each Build, so old marks mean nothing.
    seen_.assign(entries_.size(), 0);
    cast_ = 0;
}

void WheelObstacleIndex::NextMark() {
    if (++cast_ == 0) {  // wrapped: forget every mark
        std::fill(seen_.begin(), seen_.end(), 0);
        cast_ = 1;
    }
}

void WheelObstacleIndex::Gather(const btVector3& min, const btVector3& max,
                                std::vector<btCollisionObject*>& out) {
    // Also covers the time before the first Build, when bucketStart_ has no elements to read.
    if (entries_.empty()) return;
    NextMark();
    auto take = [&](uint32_t i) {
        if (seen_[i] == cast_) return;
        seen_[i] = cast_;
        const Entry& e = entries_[i];
        if (Overlaps(min, max, e.min, e.max)) out.push_back(e.object);
    };
    for (uint32_t i : wide_) take(i);
    ForCells(min, max, [&](int x, int z) {
        const uint32_t b = Bucket(x, z);
        for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k) take(bucketEntries_[k]);
    });
}

bool WheelObstacleIndex::Cast(const btVector3& from, const btVector3& to,
                              const btCollisionObject& skip,
                              btCollisionWorld::ClosestRayResultCallback& result) {
    if (entries_.empty()) return false;
    NextMark();
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    const btTransform start(btMatrix3x3::getIdentity(), from);
    const btTransform end(btMatrix3x3::getIdentity(), to);
    auto test = [&](uint32_t i) {
        if (seen_[i] == cast_) return;
        seen_[i] = cast_;
        const Entry& e = entries_[i];
        if (e.object == &skip || !Overlaps(min, max, e.min, e.max)) return;
        // The callback keeps the closest hit, so the order in which buckets are visited does not
        // matter.
        btCollisionWorld::rayTestSingle(start, end, e.object, e.object->getCollisionShape(),
                                        e.object->getWorldTransform(), result);
    };
    for (uint32_t i : wide_) test(i);
    ForCells(min, max, [&](int x, int z) {
        const uint32_t b = Bucket(x, z);
        for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k) test(bucketEntries_[k]);
    });
    // The callback is not reset here, so a hit it already held on entry counts too.
    return result.hasHit();
}

}  // namespace engine
