/*
 * Picks random position and rotation offsets at short intervals and eases the camera's local pose
 * towards them. Update first renews the targets when noiseTimer has run out, then damps the
 * current offsets and writes them.
 */
#include "game/cameras/CameraNoise.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"

using engine::Mathf;
using engine::Vector3;

HT_REFLECT(CameraNoise, engine::Component) {
    type.Field("steadyCamEffect", &CameraNoise::steadyCamEffect);
}

namespace {
constexpr float kMinInterval = 0.2f;
constexpr float kMaxInterval = 0.3f;
constexpr float kWeight = 1.0f;
}  // namespace

float CameraNoise::PositionAmplitude(float strength) {
    return Mathf::Lerp(0.2f, 0.4f, strength);
}

float CameraNoise::RotationAmplitude(float strength) {
    return Mathf::Lerp(5.0f, 10.0f, strength);
}

// Falls as strength rises: at 0.5 the time is 2 s, with amplitudes of 0.3 m and 7.5 degrees.
float CameraNoise::DampingTime(float strength) {
    return Mathf::Lerp(3.0f, 1.0f, strength);
}

// Static state outlives an instance. The velocities must be cleared too, or they would carry the
// offset away from zero again.
void CameraNoise::ResetNoise() {
    noiseTimer = 0.0f;
    noisePosOffset = noiseRotOffset = Vector3::Zero();
    noiseTargetPosOffset = noiseTargetRotOffset = Vector3::Zero();
    noiseCamPosVel = noiseCamRotVel = Vector3::Zero();
}

void CameraNoise::Update() {
    // At zero strength the local pose is left untouched, not moved back to zero.
    if (steadyCamEffect <= 0.0f) return;
    const float m = steadyCamEffect;
    const float dt = engine::Time::deltaTime();
    // The timer starts at 0, so the first update draws targets at once. The interval is much
    // shorter than the damping time, so targets change before they are reached and the drift
    // doesn't settle.
    if (noiseTimer <= 0.0f) {
        noiseTimer = random_.Range(kMinInterval, kMaxInterval);
        noiseTargetPosOffset = random_.InsideUnitSphere() * PositionAmplitude(m);
        noiseTargetRotOffset = random_.InsideUnitSphere() * RotationAmplitude(m);
    }
    noiseTimer -= dt;
    const float damping = DampingTime(m);
    noisePosOffset =
        Vector3::SmoothDamp(noisePosOffset, noiseTargetPosOffset, noiseCamPosVel, damping, dt);
    noiseRotOffset =
        Vector3::SmoothDamp(noiseRotOffset, noiseTargetRotOffset, noiseCamRotVel, damping, dt);
    const float weight = Mathf::Clamp01(kWeight);
    transform().SetLocalPosition(noisePosOffset * weight);
    transform().SetLocalEulerAngles(noiseRotOffset * weight);
}
