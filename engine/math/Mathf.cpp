/*
 * Implements the scalar helpers for interpolation, angles, smoothing, wrapping and rounding. The
 * angle functions rest on DeltaAngle, which rests on Repeat, and then hand a short-way difference
 * to the linear versions. No state is kept here: SmoothDamp's velocity belongs to the caller, who
 * passes the same variable each frame.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero; a reversed range works, as 2.5 between 10 and 0 gives 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents jitter around it. A negative maxDelta moves away
    // instead.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    // Repeat yields [0, 360), and the upper half is folded to negative: from 10 to 350 is 340, so
    // -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate enough for the spring's step.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float originalTarget = target;
    // Limits speed by pulling the working target closer; an infinite maxSpeed leaves it alone. The
    // real target is kept above for the final check.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // From 0 to 10 at rest with smoothTime 0.5 and deltaTime 0.25, omega is 4, x is 1, decay is
    // about 0.368, change and temp are both -10, and output is about 2.63.
    float output = target + (change + temp) * decay;

    // The approximation can step past the target on long frames: stop there instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // fmod keeps the sign of t: -30 over 360 stays -30 and is lifted to 330.
    float wrapped = std::fmod(t, length);
    if (wrapped < 0.0f) wrapped += length;
    // Adding length to a tiny negative remainder can round up to length itself.
    return wrapped >= length ? 0.0f : wrapped;
}

float Mathf::PingPong(float t, float length) {
    float wrapped = Repeat(t, length * 2.0f);
    // With length 5, t = 7 wraps to 7 within 10 and folds back to 5 - 2 = 3.
    return length - Abs(wrapped - length);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance is relative above a magnitude of 8 and a fixed 8e-6 below it.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float value) {
    // Done by hand so the result does not depend on the floating-point rounding mode.
    float lower = std::floor(value);
    float fraction = value - lower;
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Stops at 2^30, since another shift would overflow int; larger values therefore also get 2^30.
int Mathf::NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value && power < (1 << 30)) power <<= 1;
    return power;
}

}  // namespace engine
