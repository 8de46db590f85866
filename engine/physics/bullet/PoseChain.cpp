/*
 * Records the local pose of a transform and each of its ancestors, then compares them by exact
 * float equality, so even a tiny change counts.
 */
#include "engine/physics/bullet/PoseChain.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void PoseChain::Capture(const Transform& transform) {
    links_.clear();
    for (const Transform* t = &transform; t; t = t->parent())
        links_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

bool PoseChain::Matches(const Transform& transform) const {
    const Transform* t = &transform;
    for (const Link& link : links_) {
        if (t != link.transform || !Same(t->localPosition(), link.position) ||
            !Same(t->localRotation(), link.rotation) || !Same(t->localScale(), link.scale))
            return false;
        t = t->parent();
    }
    // The walk must end at the root: a parent added above the last link fails here, and an empty
    // record never matches.
    return t == nullptr && !links_.empty();
}

}  // namespace engine
