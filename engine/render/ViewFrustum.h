#pragma once

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

// The six planes of a view, from its world-to-clip matrix: built once, it answers whether
// boxes may be in sight without multiplying the camera's matrices again for each.
class ViewFrustum {
  public:
    explicit ViewFrustum(const Matrix4x4& worldToClip);

    // False only for a box wholly outside one of the planes.
    bool Overlaps(const Bounds& bounds) const;

  private:
    std::array<Vector4, 6> planes_;
};

}  // namespace engine
