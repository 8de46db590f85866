/*
 * Finds where a segment meets a box or a triangle by solving for the hit directly, with no
 * iteration. Box clips the segment against three pairs of faces in the box's own frame, and
 * Triangle solves for the hit in the triangle's edge coordinates. The outputs are written only on
 * a hit.
 */
#include "engine/physics/bullet/ExactRay.h"

#include <cmath>

namespace engine {

namespace {
constexpr btScalar kParallel = 1e-12f;
}

bool ExactRay::Box(const btTransform& pose, const btVector3& half, const btVector3& from,
                   const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btMatrix3x3& basis = pose.getBasis();
    // Row vector times basis: the segment in the box's own frame.
    const btVector3 start = (from - pose.getOrigin()) * basis;
    const btVector3 along = (to - from) * basis;
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int enterAxis = -1;
    btScalar enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and a start outside them can
        // never get in.
        if (std::fabs(along[i]) < kParallel) {
            if (std::fabs(start[i]) > half[i]) return false;
            continue;
        }
        const btScalar inverse = 1.0f / along[i];
        // With half 1, start -3 and along 4, the low face is met at 0.5 and the high one at 1.
        btScalar near = (-half[i] - start[i]) * inverse;
        btScalar far = (half[i] - start[i]) * inverse;
        btScalar sign = -1.0f;  // entering through the low face
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = sign;
        }
        if (far < leave) leave = far;
        // The stretches inside each pair of faces no longer overlap, which also covers boxes
        // behind the start or past the end.
        if (enter > leave) return false;
    }
    if (enterAxis < 0) {
        // Starts inside: the face the segment heads away from.
        enterAxis = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(along[i]) > std::fabs(along[enterAxis])) enterAxis = i;
        enterSign = along[enterAxis] > 0.0f ? -1.0f : 1.0f;
    }
    fraction = enter;
    normal = basis.getColumn(enterAxis) * enterSign;
    return true;
}

bool ExactRay::Triangle(const btVector3& a, const btVector3& b, const btVector3& c,
                        const btVector3& from, const btVector3& to, btScalar& fraction,
                        btVector3& normal) {
    const btVector3 edge1 = b - a;
    const btVector3 edge2 = c - a;
    const btVector3 along = to - from;
    const btVector3 p = along.cross(edge2);
    // Near zero when the segment runs parallel to the triangle or the triangle has no area.
    const btScalar det = edge1.dot(p);
    if (std::fabs(det) < kParallel) return false;
    const btScalar inverse = 1.0f / det;
    const btVector3 s = from - a;
    const btScalar u = s.dot(p) * inverse;
    // u and v weigh edge1 and edge2; the hit is inside while neither is negative and their sum
    // stays within 1.
    if (u < 0.0f || u > 1.0f) return false;
    const btVector3 q = s.cross(edge1);
    const btScalar v = along.dot(q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;
    const btScalar t = edge2.dot(q) * inverse;
    if (t < 0.0f || t > 1.0f) return false;
    btVector3 face = edge1.cross(edge2);
    if (face.fuzzyZero()) return false;
    face.normalize();
    fraction = t;
    normal = face.dot(along) > 0.0f ? -face : face;
    return true;
}

}  // namespace engine
