#pragma once

#include "engine/render/FigureAction.h"
#include "engine/render/FigurePose.h"

namespace engine {

// One figure's pose over time: the stride keeps step with the ground covered, one-off moves
// run on their own clock (or the animator's), and a change of action blends over
// kBlendSeconds from wherever the figure was, so that nothing snaps.
class FigureMotion {
  public:
    static constexpr float kBlendSeconds = 0.25f;
    static constexpr float kWalkCycleMetres = 1.5f;  // two steps
    static constexpr float kRunCycleMetres = 2.4f;
    static constexpr float kBreathsPerSecond = 0.3f;

    // One frame. `statePhase` is the animator's normalised time for the action, or negative
    // to time one-off moves from when they began.
    const FigurePose& Step(FigureAction action, float seconds, float metres, float statePhase);

    const FigurePose& pose() const { return pose_; }
    FigureAction action() const { return action_; }
    float phase() const { return phase_; }
    float blendWeight() const { return weight_; }

    static float OneOffSeconds(FigureAction action);

  private:
    FigureAction action_ = FigureAction::Idle;
    FigurePose from_;
    FigurePose pose_;
    float phase_ = 0.0f;
    float weight_ = 1.0f;
    float since_ = 0.0f;
    bool started_ = false;
};

}  // namespace engine
