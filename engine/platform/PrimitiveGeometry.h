#pragma once

#include "engine/platform/MeshData.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// The triangles of the built-in shapes, matching MeshRenderer::LocalBounds: a unit cube and
// sphere, a capsule and cylinder two units tall, a 10 x 10 plane facing up and a unit quad
// facing -z (towards a camera that looks along +z).
class PrimitiveGeometry {
  public:
    static MeshData Build(PrimitiveMesh mesh);

  private:
    static MeshData Cube();
    static MeshData Sphere();
    static MeshData Capsule();
    static MeshData Cylinder();
    static MeshData Plane();
    static MeshData Quad();
};

}  // namespace engine
