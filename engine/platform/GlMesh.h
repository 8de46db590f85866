#pragma once

#include <cstddef>

#include "engine/platform/MeshData.h"

namespace engine {

// Vertex and index buffers of one mesh on the GPU, laid out as MeshData's vertices:
// attribute 0 position, 1 normal, 2 texture coordinate. Instanced draws read per instance,
// from a buffer of kFloatsPerInstance floats each: attributes 3-6 the model matrix's
// columns, 7 the colour, 8 the texture's scale (xy) and offset (zw).
class GlMesh {
  public:
    // A closed mesh shows only its outward faces (see PrimitiveGeometry), so its far side can
    // be culled; an open one is seen from both sides.
    GlMesh(const MeshData& data, bool closed);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    static constexpr int kFloatsPerInstance = 24;

    // Draws `count` copies, reading instances `first`.. of `instanceBuffer`.
    void DrawInstanced(unsigned instanceBuffer, size_t first, int count) const;
    bool closed() const { return closed_; }

  private:
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    int indexCount_ = 0;
    bool closed_ = false;
};

}  // namespace engine
