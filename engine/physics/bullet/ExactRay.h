#pragma once

// Private to engine/physics: closed-form ray tests against the shapes wheels stand on.
#include <LinearMath/btTransform.h>

namespace engine {

// Segment tests from `from` to `to`. On a hit, `fraction` is where along the segment (0..1)
// the surface is met and `normal` the unit surface normal facing the segment's start.
struct ExactRay {
    // An oriented box: `half` extents about `pose`. A segment starting inside the box hits
    // at fraction 0 on the face that most opposes it, so a sunken wheel still pushes out.
    static bool Box(const btTransform& pose, const btVector3& half, const btVector3& from,
                    const btVector3& to, btScalar& fraction, btVector3& normal);
    // A triangle seen from either side.
    static bool Triangle(const btVector3& a, const btVector3& b, const btVector3& c,
                         const btVector3& from, const btVector3& to, btScalar& fraction,
                         btVector3& normal);
};

}  // namespace engine
