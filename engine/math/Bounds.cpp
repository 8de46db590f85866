/*
 * Tests and grows axis-aligned boxes by turning centre and extents into low and high corners,
 * working per axis, and converting back through SetMinMax where the box changes.
 */
#include "engine/math/Bounds.h"

namespace engine {

bool Bounds::Contains(Vector3 point) const {
    Vector3 low = min();
    Vector3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 low = min();
    Vector3 high = max();
    Vector3 otherLow = other.min();
    Vector3 otherHigh = other.max();
    // Boxes overlap only if their ranges meet on all three axes; one gap is enough to separate
    // them.
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y &&
           high.y >= otherLow.y && low.z <= otherHigh.z && high.z >= otherLow.z;
}

void Bounds::Encapsulate(Vector3 point) {
    // The centre moves too: on one axis, 0 to 2 with point 4 becomes 0 to 4, centre 2, extent 2.
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    Vector3 low = min();
    Vector3 high = max();
    return {Mathf::Clamp(point.x, low.x, high.x), Mathf::Clamp(point.y, low.y, high.y),
            Mathf::Clamp(point.z, low.z, high.z)};
}

}  // namespace engine
