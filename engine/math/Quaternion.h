#pragma once

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation. Rotating a vector is q * v; composing is a * b (b applied first).
// Euler angles are degrees applied z first, then x, then y: Euler(x, y, z) = qy * qx * qz.
// In this left-handed space a positive angle about y turns +z towards +x, and a positive angle
// about x turns +z towards -y (so pitching up is negative x).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler; each component in [0, 360). Near x = +-90 (gimbal lock) z is reported as
    // 0 and the whole turn about the vertical goes into y.
    Vector3 eulerAngles() const;

    // Rotation of `angleDegrees` about `axis` (need not be unit; zero gives identity).
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // Angle in [0, 360] and unit axis; identity reports axis (1, 0, 0).
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // Rotation whose +z is `forward` and whose +y is as close to `up` as possible. A zero forward
    // gives identity; an up parallel to forward falls back to the shortest turn from +z.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation taking the direction of `from` to the direction of `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees of the rotation that takes a to b, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    // Interpolation the short way round; t clamped to [0, 1] unless Unclamped.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation: cheaper than Slerp, uneven speed on large angles.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns `from` towards `to` by at most `maxDegreesDelta`, stopping at `to`.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; identity for a quaternion too short to normalise.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(Quaternion q) { return q.normalized(); }

    Quaternion operator*(Quaternion rhs) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion& operator*=(Quaternion rhs) { return *this = *this * rhs; }
};

// Approximate, and q == -q since both are the same rotation.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace engine
