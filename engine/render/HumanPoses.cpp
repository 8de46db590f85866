#include "engine/render/HumanPoses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

float Cycle(float phase) {
    return phase - std::floor(phase);
}

float Once(float phase) {
    return std::clamp(phase, 0.0f, 1.0f);
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Arms a little away from the sides, as people hold them.
void RestArms(FigurePose& pose, float out, float elbow) {
    pose.Turn("upperArmL", 0.0f, 0.0f, -out);
    pose.Turn("upperArmR", 0.0f, 0.0f, out);
    pose.Turn("lowerArmL", -elbow);
    pose.Turn("lowerArmR", -elbow);
}

}  // namespace

// A positive x turn swings a limb's end backwards (a foot back, a shin folding behind the
// knee) and leans the spine forwards.
FigurePose HumanPoses::Stride(float phase, float legSwing, float armSwing, float knee, float elbow,
                              float lean, float bob) {
    const float angle = Cycle(phase) * kTau;
    const float swing = std::sin(angle);                     // +1: left foot forward
    const float forwardL = std::max(0.0f, std::cos(angle));  // left foot swinging forward
    const float forwardR = std::max(0.0f, -std::cos(angle));
    FigurePose pose;
    pose.Turn("upperLegL", -legSwing * swing);
    pose.Turn("upperLegR", legSwing * swing);
    pose.Turn("lowerLegL", 5.0f + knee * forwardL);
    pose.Turn("lowerLegR", 5.0f + knee * forwardR);
    pose.Turn("upperArmL", armSwing * swing, 0.0f, -6.0f);
    pose.Turn("upperArmR", -armSwing * swing, 0.0f, 6.0f);
    pose.Turn("lowerArmL", -elbow - 10.0f * std::max(0.0f, -swing));
    pose.Turn("lowerArmR", -elbow - 10.0f * std::max(0.0f, swing));
    pose.Turn("spine", lean, 5.0f * swing);
    pose.Turn("head", -lean * 0.6f, -4.0f * swing);
    // Lowest with the feet apart, highest as one passes the other.
    pose.rootOffset.y = -bob * std::abs(swing);
    return pose;
}

FigurePose HumanPoses::Idle(float phase) {
    const float breath = std::sin(Cycle(phase) * kTau);
    FigurePose pose;
    RestArms(pose, 5.0f + breath, 8.0f);
    pose.Turn("spine", 1.5f * breath);
    pose.Turn("head", -1.0f * breath, 6.0f * std::sin(Cycle(phase * 0.25f) * kTau));
    return pose;
}

FigurePose HumanPoses::Seated(bool hands) {
    FigurePose pose;
    pose.Turn("upperLegL", -88.0f, 0.0f, -4.0f);
    pose.Turn("upperLegR", -88.0f, 0.0f, 4.0f);
    pose.Turn("lowerLegL", 85.0f);
    pose.Turn("lowerLegR", 85.0f);
    if (hands) {  // on a wheel in front of the chest
        pose.Turn("upperArmL", -55.0f, 0.0f, -8.0f);
        pose.Turn("upperArmR", -55.0f, 0.0f, 8.0f);
        pose.Turn("lowerArmL", -35.0f);
        pose.Turn("lowerArmR", -35.0f);
    } else {  // resting on the thighs
        pose.Turn("upperArmL", -30.0f, 0.0f, -6.0f);
        pose.Turn("upperArmR", -30.0f, 0.0f, 6.0f);
        pose.Turn("lowerArmL", -50.0f);
        pose.Turn("lowerArmR", -50.0f);
    }
    pose.rootOffset.y = -kSeatDrop;
    return pose;
}

// Arms thrown up and legs tucked at the top of the jump, landing bent.
FigurePose HumanPoses::Jump(float phase) {
    const float t = Once(phase);
    const float tuck = std::sin(t * std::numbers::pi_v<float>);
    FigurePose pose;
    pose.Turn("upperLegL", -20.0f - 35.0f * tuck);
    pose.Turn("upperLegR", -5.0f - 20.0f * tuck);
    pose.Turn("lowerLegL", 20.0f + 55.0f * tuck);
    pose.Turn("lowerLegR", 15.0f + 40.0f * tuck);
    pose.Turn("upperArmL", -30.0f - 60.0f * tuck, 0.0f, -25.0f);
    pose.Turn("upperArmR", -30.0f - 60.0f * tuck, 0.0f, 25.0f);
    pose.Turn("lowerArmL", -25.0f);
    pose.Turn("lowerArmR", -25.0f);
    pose.Turn("spine", 8.0f * (1.0f - tuck));
    return pose;
}

// The right arm winds back over the shoulder and comes through.
FigurePose HumanPoses::Throw(float phase) {
    const float t = Once(phase);
    const float windUp = t < 0.4f ? Smooth(t / 0.4f) : 1.0f - Smooth((t - 0.4f) / 0.6f);
    FigurePose pose;
    RestArms(pose, 6.0f, 10.0f);
    pose.Turn("upperArmR", -150.0f * windUp - 40.0f * (1.0f - windUp) * (t > 0.4f ? 1.0f : 0.0f),
              0.0f, 12.0f);
    pose.Turn("lowerArmR", -60.0f * windUp);
    pose.Turn("spine", -6.0f * windUp + 12.0f * (t > 0.4f ? 1.0f - windUp : 0.0f), -15.0f * windUp);
    pose.Turn("upperLegL", -15.0f);
    pose.Turn("upperLegR", 10.0f);
    return pose;
}

// Everything hanging loose; physics turns the body itself.
FigurePose HumanPoses::Limp() {
    FigurePose pose;
    pose.Turn("upperArmL", -20.0f, 0.0f, -70.0f);
    pose.Turn("upperArmR", 15.0f, 0.0f, 80.0f);
    pose.Turn("lowerArmL", -30.0f);
    pose.Turn("lowerArmR", -10.0f);
    pose.Turn("upperLegL", -15.0f, 0.0f, -12.0f);
    pose.Turn("upperLegR", 5.0f, 0.0f, 8.0f);
    pose.Turn("lowerLegL", 30.0f);
    pose.Turn("lowerLegR", 12.0f);
    pose.Turn("head", 25.0f, 20.0f);
    return pose;
}

// Toppling backwards, to lie limp on the back.
FigurePose HumanPoses::Fall(float phase) {
    const float t = Smooth(Once(phase));
    FigurePose pose = FigurePose::Blend(Idle(0.0f), Limp(), t);
    pose.Turn("hips", -88.0f * t);
    // The hips come down from their height to lying a body's thickness over the ground.
    pose.rootOffset.y = -0.8f * t;
    return pose;
}

FigurePose HumanPoses::PoseFor(FigureAction action, float phase) {
    switch (action) {
        case FigureAction::Idle:
            return Idle(phase);
        case FigureAction::Walk:
            return Stride(phase, kWalkLegSwing, 22.0f, 40.0f, 12.0f, 2.0f, 0.03f);
        case FigureAction::Run:
            return Stride(phase, kRunLegSwing, 45.0f, 75.0f, 75.0f, 12.0f, 0.06f);
        case FigureAction::Sit:
            return Seated(false);
        case FigureAction::Drive:
            return Seated(true);
        case FigureAction::Fetch:
            return Throw(phase);
        case FigureAction::Jump:
            return Jump(phase);
        case FigureAction::Ragdoll:
            return Limp();
        case FigureAction::Fall:
            return Fall(phase);
    }
    return {};
}

}  // namespace engine
