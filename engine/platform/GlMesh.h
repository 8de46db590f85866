#pragma once

#include "engine/platform/MeshData.h"

namespace engine {

// Vertex and index buffers of one mesh on the GPU, laid out as MeshData's vertices:
// attribute 0 position, 1 normal, 2 texture coordinate.
class GlMesh {
  public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;

  private:
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine
