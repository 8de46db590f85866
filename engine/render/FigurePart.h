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
    // How small a detail it is: 0 is always drawn, 1 not beyond kMediumDetailMetres from the
    // eye, 2 (eyes, hands, feet) not beyond kFineDetailMetres.
    int detail = 0;

    static constexpr float kMediumDetailMetres = 35.0f;
    static constexpr float kFineDetailMetres = 12.0f;
    // Whether a part of this detail shows from `distance` metres.
    static bool ShowsAt(int detail, float distance) {
        return detail == 0 || distance <= (detail == 1 ? kMediumDetailMetres : kFineDetailMetres);
    }
};

}  // namespace engine
