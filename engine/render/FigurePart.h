#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// One rigid piece of a figure: a primitive hung from a joint. The joint sits at `pivot` in
// its parent's space (the figure's own space for a root part) and turns the piece with it;
// the primitive is drawn `size` large with its centre `center` away from the joint.
struct FigurePart {
    std::string name;  // also the joint a pose turns
    int parent = -1;   // an earlier part of the same model, or -1
    Vector3 pivot;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Color color = Color::White();
};

}  // namespace engine
