/*
 * Sorts static solid boxes and mesh triangles into a flat grid over x and z, and answers segment
 * and box queries from it. Build collects the shapes in world space and Sort then lays out the
 * cells; pointers handed out by Gather hold only until the next Build. Both queries go through the
 * wide list first and then the cells under their bounds. A mark per shape keeps one that lies in
 * several cells from being handled twice, so queries write to the grid and must not run on it at
 * the same time.
 */
#include "engine/physics/bullet/WheelGroundGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/ExactRay.h"

namespace engine {

namespace {
constexpr btScalar kCellMeters = 4.0f;
constexpr long kMostCellsPerShape = 1024;  // larger shapes go to the list every ray tests

// Copies the corners out, three in a row for each triangle, because the array Bullet passes is
// only good during the call.
class TriangleCollector final : public btTriangleCallback {
  public:
    explicit TriangleCollector(std::vector<btVector3>& corners) : corners_(corners) {}
    void processTriangle(btVector3* triangle, int, int) override {
        corners_.insert(corners_.end(), triangle, triangle + 3);
    }

  private:
    std::vector<btVector3>& corners_;
};

// Touching bounds count as overlapping: the box round a vertical ray has no width, and it may run
// exactly along a shape's side.
bool Overlaps(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
              const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() &&
           maxA.y() >= minB.y() && minA.z() <= maxB.z() && maxA.z() >= minB.z();
}
}  // namespace

void WheelGroundGrid::Build(const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
    shapes_.clear();
    for (const auto& body : bodies) {
        // Cleared before any test, so that a body skipped below does not keep the flag of an
        // earlier Build; WheelObstacleIndex leaves flagged bodies out.
        body->wheelGround = false;
        btRigidBody& object = *body->object;
        if (body->rigidbody || body->trigger || !object.hasContactResponse()) continue;
        btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            AddBox(object, *static_cast<btBoxShape*>(shape));
        } else if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            AddMesh(object, *static_cast<btBvhTriangleMeshShape*>(shape));
        } else {
            continue;
        }
        body->wheelGround = true;
    }
    Sort();
}

void WheelGroundGrid::AddBox(btRigidBody& object, const btBoxShape& box) {
    Shape s;
    // The pose is a copy, so a body moved after Build is still found at its old place until the
    // next one.
    s.pose = object.getWorldTransform();
    s.half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = s.pose.getBasis();
    // The absolute rows of the basis give the turned box's reach along each world axis. Half
    // extents (2, 1, 1) turned 90 degrees about y reach 1 along x and 2 along z.
    const btVector3 reach(basis[0].absolute().dot(s.half), basis[1].absolute().dot(s.half),
                          basis[2].absolute().dot(s.half));
    s.min = s.pose.getOrigin() - reach;
    s.max = s.pose.getOrigin() + reach;
    s.body = &object;
    shapes_.push_back(s);
}

void WheelGroundGrid::AddMesh(btRigidBody& object, btBvhTriangleMeshShape& mesh) {
    std::vector<btVector3> corners;
    TriangleCollector collector(corners);
    const btVector3 everywhere(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    mesh.processAllTriangles(&collector, -everywhere, everywhere);
    // Corners are moved to world space once here, so that queries need not bring each ray into the
    // mesh's frame.
    const btTransform& pose = object.getWorldTransform();
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Shape s;
        s.half.setZero();
        s.a = pose * corners[i];
        s.b = pose * corners[i + 1];
        s.c = pose * corners[i + 2];
        s.min = s.a;
        s.max = s.a;
        for (const btVector3& p : {s.b, s.c}) {
            s.min.setMin(p);
            s.max.setMax(p);
        }
        s.body = &object;
        s.triangle = true;
        shapes_.push_back(s);
    }
}

// Turns bounds into an inclusive cell range clamped to the grid, and returns false when they lie
// wholly outside it. From origin 0, x from 5 to 13 gives columns 1 to 3. The floor matters: a
// plain cast would round -0.5 up to 0, and a box just left of the grid would seem to touch column
// 0.
bool WheelGroundGrid::CellRange(const btVector3& min, const btVector3& max, int& x0, int& z0,
                                int& x1, int& z1) const {
    x0 = std::max(0, static_cast<int>(std::floor((min.x() - originX_) / kCellMeters)));
    z0 = std::max(0, static_cast<int>(std::floor((min.z() - originZ_) / kCellMeters)));
    x1 = std::min(columns_ - 1, static_cast<int>(std::floor((max.x() - originX_) / kCellMeters)));
    z1 = std::min(rows_ - 1, static_cast<int>(std::floor((max.z() - originZ_) / kCellMeters)));
    return x0 <= x1 && z0 <= z1;
}

void WheelGroundGrid::Sort() {
    wide_.clear();
    cellStart_.clear();
    cellShapes_.clear();
    seen_.assign(shapes_.size(), 0);
    // Marks of 0 mean never seen; NextMark gives the first query 1, so no shape looks already
    // handled.
    cast_ = 0;
    columns_ = rows_ = 0;
    std::vector<uint32_t> gridded;
    btVector3 low(BT_LARGE_FLOAT, 0, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, 0, -BT_LARGE_FLOAT);
    for (uint32_t i = 0; i < shapes_.size(); ++i) {
        const Shape& s = shapes_[i];
        // Estimated from size alone, so the shape may touch one more cell each way. A 100 m square
        // counts 26 * 26 = 676 cells and goes into the grid; a 200 m one counts 51 * 51 = 2601 and
        // goes to the wide list.
        const long across = static_cast<long>((s.max.x() - s.min.x()) / kCellMeters) + 1;
        const long deep = static_cast<long>((s.max.z() - s.min.z()) / kCellMeters) + 1;
        if (!(across * deep <= kMostCellsPerShape)) {  // also catches infinities
            wide_.push_back(i);
            continue;
        }
        gridded.push_back(i);
        // Only gridded shapes stretch the grid; a wide one would blow up the number of cells.
        low.setMin(s.min);
        high.setMax(s.max);
    }
    // Leaves columns_ at 0, which tells Gather and Cast that cellStart_ is empty and must not be
    // read.
    if (gridded.empty()) return;
    originX_ = low.x();
    originZ_ = low.z();
    columns_ = static_cast<int>((high.x() - low.x()) / kCellMeters) + 1;
    rows_ = static_cast<int>((high.z() - low.z()) / kCellMeters) + 1;
    // Two passes: count per cell, then fill, so each cell's list is one contiguous run.
    cellStart_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
    int x0, z0, x1, z1;
    for (uint32_t i : gridded) {
        if (!CellRange(shapes_[i].min, shapes_[i].max, x0, z0, x1, z1)) continue;
        // Each count goes one slot past its cell, so that the running sum below yields starts
        // instead of ends.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(z) * columns_ + x + 1];
    }
    // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: cell 2 owns entries 2
    // to 4, and the last value is the total.
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellShapes_.resize(cellStart_.back());
    // Write positions that advance as cells fill; they are a copy because cellStart_ has to keep
    // the starts.
    std::vector<uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (uint32_t i : gridded) {
        if (!CellRange(shapes_[i].min, shapes_[i].max, x0, z0, x1, z1)) continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cellShapes_[filled[static_cast<size_t>(z) * columns_ + x]++] = i;
    }
}

// Raising the number retires all marks at once, without clearing seen_ for each query. After a
// wrap, old marks could equal new numbers, hence the reset.
void WheelGroundGrid::NextMark() {
    if (++cast_ == 0) {  // wrapped: forget every mark
        std::fill(seen_.begin(), seen_.end(), 0);
        cast_ = 1;
    }
}

void WheelGroundGrid::Gather(const btVector3& min, const btVector3& max,
                             std::vector<const Shape*>& out) {
    NextMark();
    auto take = [&](uint32_t i) {
        if (seen_[i] == cast_) return;
        seen_[i] = cast_;
        if (Overlaps(min, max, shapes_[i].min, shapes_[i].max)) out.push_back(&shapes_[i]);
    };
    for (uint32_t i : wide_) take(i);
    int x0, z0, x1, z1;
    if (columns_ == 0 || !CellRange(min, max, x0, z0, x1, z1)) return;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(z) * columns_ + x;
            for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) take(cellShapes_[k]);
        }
    }
}

bool WheelGroundGrid::Cast(const btVector3& from, const btVector3& to, Hit& hit) {
    hit = Hit{};
    NextMark();
    btVector3 min = from;
    btVector3 max = from;
    min.setMin(to);
    max.setMax(to);
    for (uint32_t i : wide_) Test(i, from, to, min, max, hit);
    int x0, z0, x1, z1;
    if (columns_ > 0 && CellRange(min, max, x0, z0, x1, z1)) {
        // Visits the whole rectangle under the segment, not just the cells it crosses: a diagonal
        // from 0 to 40 m on both axes covers 11 * 11 cells if the origin is 0. Cells do not come
        // in order along the ray, so a hit cannot end the search.
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const size_t cell = static_cast<size_t>(z) * columns_ + x;
                for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k)
                    Test(cellShapes_[k], from, to, min, max, hit);
            }
        }
    }
    return hit.body != nullptr;
}

void WheelGroundGrid::Test(uint32_t index, const btVector3& from, const btVector3& to,
                           const btVector3& min, const btVector3& max, Hit& hit) {
    if (seen_[index] == cast_) return;
    seen_[index] = cast_;
    const Shape& s = shapes_[index];
    if (!Overlaps(min, max, s.min, s.max)) return;
    btScalar fraction = 1.0f;
    btVector3 normal;
    const bool found = s.triangle ? ExactRay::Triangle(s.a, s.b, s.c, from, to, fraction, normal)
                                  : ExactRay::Box(s.pose, s.half, from, to, fraction, normal);
    // hit.body is asked first because a fresh hit has fraction 1, and a shape met right at the
    // segment's end must still be taken. On equal fractions the earlier hit stays.
    if (!found || (hit.body && fraction >= hit.fraction)) return;
    hit.body = s.body;
    hit.fraction = fraction;
    hit.normal = normal;
}

}  // namespace engine
