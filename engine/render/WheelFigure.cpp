#include "engine/render/WheelFigure.h"

namespace engine {

FigureModel WheelFigure::Build(std::string name, Color rim) {
    FigureModel model(std::move(name));
    const Color dark{0.16f, 0.16f, 0.18f};
    const Color cap{0.85f, 0.85f, 0.88f};
    const int wheel =
        model.Add({"rim", -1, {}, {}, {0.64f, 1.03f, 0.64f}, PrimitiveMesh::Cylinder, dark});
    model.Add({"spokeA", wheel, {}, {}, {0.1f, 2.1f, 0.6f}, PrimitiveMesh::Cube, rim});
    model.Add({"spokeB", wheel, {}, {}, {0.6f, 2.1f, 0.1f}, PrimitiveMesh::Cube, rim});
    model.Add({"cap", wheel, {}, {}, {0.2f, 1.08f, 0.2f}, PrimitiveMesh::Cylinder, cap});
    return model;
}

}  // namespace engine
