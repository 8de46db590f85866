/*
 * Defines a two-float value type whose simple arithmetic is inline and constexpr, with the heavier
 * operations only declared. Functions take vectors by value and return new ones; the compound
 * operators, Normalize, the mutable index operator and SmoothDamp's velocity argument are what
 * modify something in place. Equality is approximate, which affects any code that compares or
 * looks up vectors.
 */
#pragma once

#include <iosfwd>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Throws std::out_of_range for an index other than 0 or 1.
    float& operator[](int index);
    // Returns a copy of the component, so a const vector cannot be changed through it.
    float operator[](int index) const;

    // Enough for comparing lengths, and cheaper than magnitude() because it takes no root.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero for vectors too short to have one.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // Holds t to [0, 1], so the result stays between a and b; LerpUnclamped extrapolates instead.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(Vector2 from, Vector2 to);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b);
    static Vector2 Max(Vector2 a, Vector2 b);
    // A quarter turn counter-clockwise that keeps the length: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // `velocity` is both input and output: the caller keeps it between calls and passes it back
    // unchanged, or the motion loses its continuity.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float deltaTime) {
        // An infinite speed limit leaves the distance to the target unclamped.
        return SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, deltaTime);
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Divides the scalar by each component, so 1 / (2, 4) is (0.5, 0.25). Neither component may be
// zero if a finite result is needed.
constexpr Vector2 operator/(float s, Vector2 v) {
    return {s / v.x, s / v.y};
}
// Approximate: equal when closer than 1e-5.
constexpr bool operator==(Vector2 a, Vector2 b) {
    // 1e-10 is 1e-5 squared, which avoids a root. Closeness does not chain: a == b and b == c do
    // not imply a == c, so this cannot back a hash or an ordered key. A NaN component makes a
    // vector unequal to itself.
    return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace engine
