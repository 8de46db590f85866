#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"

// A hand-held wobble: the camera's local position and angles drift towards a new random
// offset every 0.2 to 0.3 s. steadyCamEffect is the strength (0 = off, 1 = strongest: twice the
// amplitude, quicker drift). It works on a camera below its rig, whose local pose it owns.
// The noise state is shared by every instance.
class CameraNoise : public engine::Component {
  public:
    float steadyCamEffect = 0.0f;

    static inline float noiseTimer = 0.0f;
    static inline engine::Vector3 noisePosOffset;
    static inline engine::Vector3 noiseRotOffset;
    static inline engine::Vector3 noiseTargetPosOffset;
    static inline engine::Vector3 noiseTargetRotOffset;
    static inline engine::Vector3 noiseCamPosVel;
    static inline engine::Vector3 noiseCamRotVel;

    // Position amplitude (m), rotation amplitude (degrees) and drift time (s) at a strength.
    static float PositionAmplitude(float strength);
    static float RotationAmplitude(float strength);
    static float DampingTime(float strength);
    // Back to no offset, e.g. for a new scene.
    static void ResetNoise();

    void Update() override;

  private:
    // Its own draws, so a camera's wobble leaves the world's random sequence (traffic, props)
    // as it would be without it.
    static constexpr std::uint64_t kNoiseSeed = 0x6e6f697365;
    engine::Random random_{kNoiseSeed};
};
