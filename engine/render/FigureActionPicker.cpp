/*
 * Settles on one action by trying the cues in a fixed order and returning at the first that
 * decides. Fall and Drive can come only from the fixed pose, since the state words do not include
 * them.
 */
#include "engine/render/FigureActionPicker.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::string Lower(std::string text) {
    // Taking an unsigned char matters, because std::tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// States are named as their makers please ("Sit", "DogSit", "Fetch_Ball"): a known word
// anywhere in the name counts.
bool StateAction(const std::string& state, FigureAction& out) {
    const std::string name = Lower(state);
    // Order decides when a name holds several words: "Run_Jump" gives Jump.
    for (const char* word : {"ragdoll", "fetch", "sit", "jump", "run", "walk", "idle"})
        if (name.find(word) != std::string::npos) return TryParseFigureAction(word, out);
    return false;
}

}  // namespace

FigureAction FigureActionPicker::ForSpeed(float metresPerSecond) {
    if (metresPerSecond >= kRunFrom) return FigureAction::Run;
    if (metresPerSecond >= kWalkFrom) return FigureAction::Walk;
    return FigureAction::Idle;
}

FigureAction FigureActionPicker::Pick(const FigureCues& cues) {
    FigureAction action = FigureAction::Idle;
    if (!cues.fixedPose.empty() && TryParseFigureAction(cues.fixedPose, action)) return action;
    // A state that says idle, walk or run does not settle it; physics, air and then speed choose
    // instead.
    const bool stateSaysMoving = StateAction(cues.animatorState, action) &&
                                 action != FigureAction::Idle && action != FigureAction::Walk &&
                                 action != FigureAction::Run;
    if (stateSaysMoving) return action;
    if (cues.physicsDriven) return FigureAction::Ragdoll;
    if (cues.airborne) return FigureAction::Jump;
    // A speed parameter of 0 counts as given. At -1 the measured speed is used, so 1.5 m/s gives
    // Walk.
    return ForSpeed(cues.speedParameter >= 0.0f ? cues.speedParameter : cues.measuredSpeed);
}

}  // namespace engine
