#pragma once

#include <map>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Joint rotations by part name (a joint not named stays as modelled) and a shift of the
// whole figure in its own space (a bob in the stride, a crouch, lying on the ground).
struct FigurePose {
    std::map<std::string, Quaternion> joints;
    Vector3 rootOffset;

    Quaternion Joint(const std::string& name) const;
    void Turn(const std::string& name, float xDegrees, float yDegrees = 0.0f,
              float zDegrees = 0.0f);

    // From `from` (weight 0) to `to` (weight 1), joint by joint; weights outside are clamped.
    static FigurePose Blend(const FigurePose& from, const FigurePose& to, float weight);
};

}  // namespace engine
