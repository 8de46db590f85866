#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/ViewFrustum.h"

namespace engine {

// Where the sun's shadow map of one view reaches: the light's box (SunShadow::ViewProjection)
// and the focus it holds. Out of the box nothing can reach the map, so only what is inside
// and may throw a shadow towards the focus is drawn into it.
struct ShadowReach {
    ViewFrustum box;
    Vector3 focus;
    float radius;

    bool Casts(const Bounds& bounds) const;
};

}  // namespace engine
