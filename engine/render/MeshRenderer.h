#pragma once

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws one of the built-in shapes, of unit size (a 10 x 10 plane), scaled by its transform.
class MeshRenderer : public Renderer {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;

    Bounds bounds() const override;
    // The shape's box in its own space.
    static Bounds LocalBounds(PrimitiveMesh mesh);
};

}  // namespace engine
