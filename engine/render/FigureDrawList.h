#pragma once

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/FigureDrawItem.h"

namespace engine {

class FigureModel;
struct FigurePose;

// Places a model's parts for a pose: each joint turns its part and everything hanging from
// it; the pose's root offset moves the whole figure in its own space. Seen from `distance`
// metres, parts too small to show there are left out (see FigurePart::detail).
class FigureDrawList {
  public:
    static void Append(const FigureModel& model, const FigurePose& pose,
                       const Matrix4x4& figureToWorld, std::vector<FigureDrawItem>& out,
                       float distance = 0.0f);
};

}  // namespace engine
