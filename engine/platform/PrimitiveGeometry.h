#pragma once

#include "engine/platform/MeshData.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// The triangles of the built-in shapes, matching MeshRenderer::LocalBounds: a unit cube and
// sphere, a capsule and cylinder two units tall, a 10 x 10 plane facing up and a unit quad
// facing -z (towards a camera that looks along +z). Round shapes come fine or coarse (for far
// away, where the difference does not show and the vertices would cost the most).
class PrimitiveGeometry {
  public:
    // How finely round shapes are cut: slices round the y axis, stacks from pole to pole.
    struct Detail {
        int slices, stacks;
    };

    static MeshData Build(PrimitiveMesh mesh, bool coarse = false);
    // Whether the shape has a coarse form that differs from its fine one.
    static bool IsRound(PrimitiveMesh mesh);

  private:
    static MeshData Cube();
    static MeshData Sphere(Detail detail);
    static MeshData Capsule(Detail detail);
    static MeshData Cylinder(Detail detail);
    static MeshData Plane();
    static MeshData Quad();
};

}  // namespace engine
