#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// One primitive of a posed figure or a lamp, ready to draw like a mesh renderer's.
struct FigureDrawItem {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Matrix4x4 world;
    Color color;
    bool unlit = false;  // glowing in its own colour (a lamp), not lit by the sun
};

}  // namespace engine
