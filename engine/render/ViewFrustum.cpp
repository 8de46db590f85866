/*
 * Takes the six clip planes from sums and differences of the matrix rows and tests boxes against
 * them. The planes are not normalised, which is enough because Overlaps looks only at the sign of
 * the distance.
 */
#include "engine/render/ViewFrustum.h"

namespace engine {

ViewFrustum::ViewFrustum(const Matrix4x4& worldToClip) {
    const Vector4 w = worldToClip.GetRow(3);
    for (int axis = 0; axis < 3; ++axis) {
        const Vector4 row = worldToClip.GetRow(axis);
        // A point is inside when -w <= x <= w in clip space, which splits into w + x >= 0 and w -
        // x >= 0, and likewise for y and z.
        planes_[axis * 2] = w + row;
        planes_[axis * 2 + 1] = w - row;
    }
}

bool ViewFrustum::Overlaps(const Bounds& bounds) const {
    for (const Vector4& plane : planes_) {
        const Vector3 normal{plane.x, plane.y, plane.z};
        // The box's corner furthest along the plane's normal.
        const Vector3 farthest{
            bounds.center.x + (normal.x >= 0 ? bounds.extents.x : -bounds.extents.x),
            bounds.center.y + (normal.y >= 0 ? bounds.extents.y : -bounds.extents.y),
            bounds.center.z + (normal.z >= 0 ? bounds.extents.z : -bounds.extents.z)};
        if (Vector3::Dot(normal, farthest) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
