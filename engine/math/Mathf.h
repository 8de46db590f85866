#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers shared by the game and the engine. Angles are in degrees unless a name says
// otherwise; the trigonometric wrappers take radians like the C library.
class Mathf {
  public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Absolute tolerance used as the floor of Approximately and as a "nearly zero" guard.
    static constexpr float Epsilon = 1e-6f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float value) { return std::fabs(value); }
    static int Abs(int value) { return value < 0 ? -value : value; }
    // 1 for zero and positive values, -1 otherwise.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Interpolates between two angles the short way round.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference from `current` to `target`, in (-180, 180].
    static float DeltaAngle(float current, float target);

    // Critically damped spring towards `target` that never overshoots it. `velocity` carries
    // state between calls; `smoothTime` is roughly the time to reach the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime) {
        return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
    }

    // Wraps t into [0, length); negative t wraps from the top. 0 when length <= 0.
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);
    static bool Approximately(float a, float b);

    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }
    // Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    static float Round(float value);
    static int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
    static int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
    static int RoundToInt(float value) { return static_cast<int>(Round(value)); }

    static float Sqrt(float value) { return std::sqrt(value); }
    static float Pow(float base, float exponent) { return std::pow(base, exponent); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float value) { return std::asin(value); }
    static float Acos(float value) { return std::acos(value); }
    static float Atan(float value) { return std::atan(value); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float value) { return std::log(value); }
    static float Log(float value, float base) { return std::log(value) / std::log(base); }
    static float Log10(float value) { return std::log10(value); }

    static constexpr bool IsPowerOfTwo(int value) {
        return value > 0 && (value & (value - 1)) == 0;
    }
    // Smallest power of two >= value (1 for value <= 1).
    static int NextPowerOfTwo(int value);
};

}  // namespace engine
