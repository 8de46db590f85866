#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GlMesh;

// One thing for the backend to draw this frame: a mesh placed by its model matrix, with a
// colour, an optional texture (tiled and offset) and the box it fills in the world. Mesh
// renderers become draw items; anything else drawn with the scene adds items of its own.
struct DrawItem {
    const GlMesh* mesh = nullptr;
    const GlMesh* shadowMesh = nullptr;  // the same shape for the shadow map, often coarser
    Matrix4x4 model;
    Color color = Color::White();
    unsigned texture = 0;  // GL texture name, 0 for none
    Vector2 textureScale{1.0f, 1.0f};
    Vector2 textureOffset{0.0f, 0.0f};
    bool unlit = false;
    bool castShadows = true;
    bool inView = true;     // false for things only drawn into the shadow map
    bool mirrored = false;  // a model matrix that turns the mesh inside out (negative scale)
    Vector3 center;         // world-space bounds, for the shadow map's reach
    Vector3 extents;
    float distance = 0.0f;  // from the camera, for sorting see-through things

    bool transparent() const { return color.a < 0.999f; }
    static bool Mirrors(const Matrix4x4& model) { return model.determinant() < 0.0f; }
};

}  // namespace engine
