/*
 * Advances one figure's pose by a frame: it notes a change of action, moves the phase on, then
 * blends towards the new action's pose. The reference returned is to the stored pose, which the
 * next Step overwrites.
 */
#include "engine/render/FigureMotion.h"

#include <algorithm>

#include "engine/render/HumanPoses.h"

namespace engine {

float FigureMotion::OneOffSeconds(FigureAction action) {
    switch (action) {
        case FigureAction::Jump:
            return 0.8f;
        case FigureAction::Fetch:
            return 0.7f;
        case FigureAction::Fall:
            return 0.9f;
        default:
            return 1.0f;
    }
}

const FigurePose& FigureMotion::Step(FigureAction action, float seconds, float metres,
                                     float statePhase) {
    if (!started_ || action != action_) {
        // Blending starts from the pose last shown, even if that was itself half blended. The
        // first step has nothing to blend from, so it starts at full weight.
        from_ = started_ ? pose_ : HumanPoses::PoseFor(action, 0.0f);
        weight_ = started_ ? 0.0f : 1.0f;
        since_ = 0.0f;
        action_ = action;
        started_ = true;
    }
    since_ += seconds;
    weight_ = std::min(1.0f, weight_ + seconds / kBlendSeconds);
    switch (action_) {
        case FigureAction::Walk:
            phase_ += metres / kWalkCycleMetres;
            break;
        case FigureAction::Run:
            phase_ += metres / kRunCycleMetres;
            break;
        case FigureAction::Idle:
            phase_ += seconds * kBreathsPerSecond;
            break;
        default:
            // Set afresh rather than added to: 0.35 s into a Fetch gives 0.35 / 0.7 = 0.5. It can
            // pass 1.
            phase_ = statePhase >= 0.0f ? statePhase : since_ / OneOffSeconds(action_);
            break;
    }
    pose_ = weight_ < 1.0f ? FigurePose::Blend(from_, HumanPoses::PoseFor(action_, phase_), weight_)
                           : HumanPoses::PoseFor(action_, phase_);
    return pose_;
}

}  // namespace engine
