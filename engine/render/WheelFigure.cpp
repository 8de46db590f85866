/*
 * Builds the wheel from four parts; the spokes and cap refer to the first by the index Add
 * returned, so that one has to be added before them.
 */
#include "engine/render/WheelFigure.h"

namespace engine {

FigureModel WheelFigure::Build(std::string name, Color rim) {
    FigureModel model(std::move(name));
    const Color dish{0.42f, 0.43f, 0.46f};
    const Color cap{0.92f, 0.92f, 0.95f};
    const int wheel =
        model.Add({"rim", -1, {}, {}, {0.64f, 1.03f, 0.64f}, PrimitiveMesh::Cylinder, dish, 1});
    model.Add({"spokeA", wheel, {}, {}, {0.1f, 2.1f, 0.6f}, PrimitiveMesh::Cube, rim, 1});
    // The same box with x and z exchanged, so the two spokes cross.
    model.Add({"spokeB", wheel, {}, {}, {0.6f, 2.1f, 0.1f}, PrimitiveMesh::Cube, rim, 1});
    model.Add({"cap", wheel, {}, {}, {0.2f, 1.08f, 0.2f}, PrimitiveMesh::Cylinder, cap, 1});
    return model;
}

}  // namespace engine
