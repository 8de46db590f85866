/*
 * Implements the Vector3 operations for lengths, angles, interpolation, projection and damping.
 * Degenerate input is handled where it arises: normalized() returns zero for very short vectors,
 * and SlerpUnclamped tests for that zero to detect directions that span no plane. Angles are
 * exchanged in degrees and converted to radians only around the trigonometry. SmoothDamp shares
 * its spring template with the other vector type.
 */
#include "engine/math/Vector3.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/SmoothDampVector.h"

namespace engine {

namespace {

// Being noreturn lets the index operators end on this call without a return statement.
[[noreturn]] void ThrowBadIndex(int index) {
    throw std::out_of_range("Vector3 index " + std::to_string(index) + " is not 0, 1 or 2");
}

// Any unit vector at right angles to the unit vector `v`.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 helper = Mathf::Abs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, helper).normalized();
}

}  // namespace

float& Vector3::operator[](int index) {
    if (index == 0) return x;
    if (index == 1) return y;
    if (index == 2) return z;
    ThrowBadIndex(index);
}

float Vector3::operator[](int index) const {
    if (index == 0) return x;
    if (index == 1) return y;
    if (index == 2) return z;
    ThrowBadIndex(index);
}

Vector3 Vector3::normalized() const {
    float length = magnitude();
    return length > 1e-5f ? *this / length : Zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float lengthA = a.magnitude();
    float lengthB = b.magnitude();
    // A vector this short has no usable direction to turn from or to, so blend in a straight line.
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lengthA;
    Vector3 dirB = b / lengthB;
    float angle = Angle(dirA, dirB) * Mathf::Deg2Rad;
    // Unit vector in the plane of the two directions, at right angles to dirA, towards dirB.
    Vector3 ortho = (dirB - dirA * Dot(dirA, dirB)).normalized();
    // A zero here means the directions are parallel. Pointing the same way, only the length needs
    // blending; pointing opposite ways, every half turn is equally short, so one perpendicular is
    // picked.
    if (ortho == Zero()) {
        if (Dot(dirA, dirB) > 0.0f) return LerpUnclamped(a, b, t);
        ortho = AnyPerpendicular(dirA);
    }
    float turned = angle * t;
    Vector3 direction = dirA * Mathf::Cos(turned) + ortho * Mathf::Sin(turned);
    // Direction and length are blended separately. Halfway from (2, 0, 0) to (0, 4, 0) the
    // direction has turned 45 degrees and the length is 3, giving about (2.12, 2.12, 0).
    return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float distance = toTarget.magnitude();
    // Returning the target itself prevents overshoot and lets callers finish exactly on it.
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    if (vector.sqrMagnitude() <= maxLength * maxLength) return vector;
    return vector.normalized() * maxLength;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // atan2 of |cross| and dot keeps small angles precise where acos would not.
    return Mathf::Atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // `axis` only picks the sign, so its length does not matter, but reversing it negates the
    // result.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float lengthSquared = onNormal.sqrMagnitude();
    if (lengthSquared < Mathf::Epsilon * Mathf::Epsilon) return Zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 = 1.5 and so (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / lengthSquared);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 inNormal) {
    // inNormal must be unit length, as it is not normalised here; either facing gives the same
    // result. (1, -1, 0) off (0, 1, 0) becomes (1, 1, 0).
    return direction - inNormal * (2.0f * Dot(inNormal, direction));
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
