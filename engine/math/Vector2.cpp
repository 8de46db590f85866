/*
 * Implements the Vector2 operations that need a square root, trigonometry, a branch or an
 * exception. The clamped forms limit their input and pass it on, and ClampMagnitude relies on
 * normalized(), which returns zero for very short vectors. SmoothDamp delegates to the shared
 * template, which updates the caller's velocity in place.
 */
#include "engine/math/Vector2.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/SmoothDampVector.h"

namespace engine {

namespace {

[[noreturn]] void ThrowBadIndex(int index) {
    throw std::out_of_range("Vector2 index " + std::to_string(index) + " is not 0 or 1");
}

}  // namespace

float& Vector2::operator[](int index) {
    if (index == 0) return x;
    if (index == 1) return y;
    ThrowBadIndex(index);
}

float Vector2::operator[](int index) const {
    if (index == 0) return x;
    if (index == 1) return y;
    ThrowBadIndex(index);
}

Vector2 Vector2::normalized() const {
    float length = magnitude();
    return length > 1e-5f ? *this / length : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float distance = toTarget.magnitude();
    // The zero test matters when maxDistanceDelta is negative, as the division below would
    // otherwise be by zero. A negative delta moves away from the target.
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    // Comparing squares avoids a root for vectors already short enough, and an infinite limit
    // passes everything finite through. (3, 4) limited to 2 becomes (1.2, 1.6).
    if (vector.sqrMagnitude() <= maxLength * maxLength) return vector;
    return vector.normalized() * maxLength;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    // atan2 of cross and dot keeps small angles precise where acos would not.
    float cross = from.x * to.y - from.y * to.x;
    return Mathf::Atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The cross product's sign gives the side: from (1, 0) to (0, 1) it is 1, so the result is
    // +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
