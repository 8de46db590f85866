#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/DrawItem.h"

namespace engine {

// A run of draw items that one instanced draw call can draw: same mesh and the same facing
// (mirrored or not, for culling), and for colour passes the same texture and lighting.
struct DrawBatch {
    size_t first = 0;
    size_t count = 0;
};

// Orders draw items so that those one call can draw lie together, and names the runs.
class DrawBatcher {
  public:
    // For the colour pass: items sharing mesh, texture and lit/unlit. Near to far within a
    // batch, and the batches by their nearest item, so that the depth test spares the
    // shading of what is hidden (a software rasteriser spends most of its time there).
    static std::vector<DrawBatch> ByMaterial(std::vector<DrawItem>& items);
    // For the shadow pass, where only the shape counts: items sharing a mesh.
    static std::vector<DrawBatch> ByMesh(std::vector<DrawItem>& items);
    // See-through items stay one per call, far to near.
    static std::vector<DrawBatch> FarToNear(std::vector<DrawItem>& items);
};

}  // namespace engine
