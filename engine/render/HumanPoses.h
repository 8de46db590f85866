#pragma once

#include "engine/render/FigureAction.h"
#include "engine/render/FigurePose.h"

namespace engine {

// The person model's poses (see HumanFigure for its joints), as pure functions of what the
// figure does and how far into it it is. `phase` counts cycles: a stride of the walk or run
// (left foot forward at 0.25, right at 0.75), a breath of idling, or the share of a one-off
// move (a jump, a throw, a fall) done.
class HumanPoses {
  public:
    static constexpr float kWalkLegSwing = 26.0f;  // degrees each way
    static constexpr float kRunLegSwing = 44.0f;
    static constexpr float kSeatDrop = 0.45f;  // m the hips sink when seated

    static FigurePose PoseFor(FigureAction action, float phase);

  private:
    static FigurePose Stride(float phase, float legSwing, float armSwing, float knee, float elbow,
                             float lean, float bob);
    static FigurePose Idle(float phase);
    static FigurePose Seated(bool hands);
    static FigurePose Jump(float phase);
    static FigurePose Throw(float phase);
    static FigurePose Limp();
    static FigurePose Fall(float phase);
};

}  // namespace engine
