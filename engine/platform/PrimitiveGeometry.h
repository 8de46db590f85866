#pragma once

#include "engine/platform/MeshData.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// The triangles of the built-in shapes, matching MeshRenderer::LocalBounds: a unit cube and
// sphere, a capsule and cylinder two units tall, a 10 x 10 plane facing up and a unit quad
// facing -z (towards a camera that looks along +z). Round shapes come in three levels of
// detail, for how large they show: the vertices cost a software rasteriser the most. Every
// triangle is wound the same way: clockwise seen from the side its normals face (the world's
// axes are left-handed), so that closed shapes can have their far sides culled.
class PrimitiveGeometry {
  public:
    // How finely round shapes are cut: slices round the y axis, stacks from pole to pole.
    struct Detail {
        int slices, stacks;
    };

    enum class Level { Fine, Medium, Coarse };

    static MeshData Build(PrimitiveMesh mesh, Level level = Level::Fine);
    // The coarsest level whose outline keeps within half a pixel (or shadow-map texel) of the
    // true curve, for a round shape of this radius in pixels.
    static Level ForRadius(float radiusInPixels);
    // How far, as a share of the radius, the level's outline falls inside the true circle.
    static float OutlineError(Level level);
    // Whether the shape encloses its inside, so that only its outward faces ever show; the
    // plane and the quad are open and seen from both sides.
    static bool IsClosed(PrimitiveMesh mesh);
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
