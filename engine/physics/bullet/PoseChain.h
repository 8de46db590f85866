#pragma once

// Private to engine/physics.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// The local poses of a transform and all its parents, as last seen. Comparing them is much
// cheaper than deriving the world pose through the parent chain, so a static collider's pose
// is only derived again when something along its chain changed (or it was re-parented).
class PoseChain {
  public:
    void Capture(const Transform& transform);
    bool Matches(const Transform& transform) const;
    void Forget() { links_.clear(); }

  private:
    struct Link {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> links_;
};

}  // namespace engine
