/*
 * Looks up, sets and blends joint rotations, with a joint that is not named standing for no
 * rotation throughout.
 */
#include "engine/render/FigurePose.h"

#include <algorithm>

namespace engine {

Quaternion FigurePose::Joint(const std::string& name) const {
    auto found = joints.find(name);
    return found == joints.end() ? Quaternion::Identity() : found->second;
}

void FigurePose::Turn(const std::string& name, float xDegrees, float yDegrees, float zDegrees) {
    // Replaces any earlier turn of the joint instead of adding to it.
    joints[name] = Quaternion::Euler(xDegrees, yDegrees, zDegrees);
}

FigurePose FigurePose::Blend(const FigurePose& from, const FigurePose& to, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    FigurePose blended;
    blended.rootOffset = from.rootOffset + (to.rootOffset - from.rootOffset) * w;
    // Two passes cover the joints of both poses. One named only in the first eases back to no
    // rotation: 40 degrees at weight 0.25 becomes 30.
    for (const auto& [name, rotation] : from.joints)
        blended.joints[name] = Quaternion::Slerp(rotation, to.Joint(name), w);
    for (const auto& [name, rotation] : to.joints)
        if (!from.joints.contains(name))
            blended.joints[name] = Quaternion::Slerp(Quaternion::Identity(), rotation, w);
    return blended;
}

}  // namespace engine
