/*
 * Turns angles, axes and direction pairs into quaternions, reads them back, and composes, compares
 * and blends the results. Most paths end in normalized(), because the vector product and the
 * equality test assume unit length and do not check it. LookRotation builds an orthonormal basis
 * and hands it to FromBasis, falling back to FromToRotation when the basis cannot be formed. The
 * interpolation calls narrow down to SlerpUnclamped and LerpUnclamped, and RotateTowards converts
 * an angle limit into a fraction for the former. Inputs too short to carry a direction give
 * identity instead of a division by zero.
 */
#include "engine/math/Quaternion.h"

#include <ostream>

namespace engine {

namespace {

// Below this cos(pitch) the yaw and roll axes nearly coincide and z is folded into y. The value
// balances float noise in yaw and roll (grows as 1/cos) against the error of the fold (grows
// with cos); both stay under 0.05 degrees.
constexpr float kGimbalCos = 3e-4f;

// Atan2 reports angles from -180 to 180, so a pitch of -30 comes out as 330.
float WrapDegrees(float degrees) {
    return Mathf::Repeat(degrees, 360.0f);
}

// Quaternion of the rotation matrix with columns `right`, `up`, `forward` (orthonormal).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Pick the largest diagonal term to divide by, for accuracy near 180 degree turns.
    if (trace > 0.0f) {
        // For a unit quaternion trace + 1 is 4w², so s is 4w and each off-diagonal difference
        // divided by s leaves one component. Identity has trace 3, giving s = 4 and w = 1.
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. A half turn about x has diagonal (1, -1, -1) and trace -1, so s = 4, x = 1
        // and w = 0, where dividing by w would fail.
        float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // Half angles, since rotating a vector applies the quaternion on both sides. Euler(0, 90, 0)
    // gives y = w = 0.7071.
    float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
    float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
    float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{Mathf::Sin(hx), 0.0f, 0.0f, Mathf::Cos(hx)};
    Quaternion qy{0.0f, Mathf::Sin(hy), 0.0f, Mathf::Cos(hy)};
    Quaternion qz{0.0f, 0.0f, Mathf::Sin(hz), Mathf::Cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix terms below hold only for unit length.
    Quaternion q = normalized();
    // Rotation matrix terms needed for R = Ry * Rx * Rz:
    //   m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = cos(x)sin(z), m11 =
    //   cos(x)cos(z)
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // The root is never negative, so pitch stays within -90 to 90 before wrapping. Euler(100, 0,
    // 0) therefore reads back as (80, 180, 180), the same rotation in other angles.
    float cosX = Mathf::Sqrt(m02 * m02 + m22 * m22);
    float pitch = Mathf::Atan2(-m12, cosX);
    float yaw;
    float roll;
    if (cosX > kGimbalCos) {
        yaw = Mathf::Atan2(m02, m22);
        roll = Mathf::Atan2(m10, m11);
    } else {
        // With cos(x) = 0 only y - z or y + z is observable: put it all in y.
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        // With roll fixed at 0, the first matrix column is (cos(y), 0, -sin(y)), which still
        // determines yaw when m02 and m22 vanish.
        yaw = Mathf::Atan2(-m20, m00);
        roll = 0.0f;
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    Vector3 unit = axis.normalized();
    if (unit == Vector3::Zero()) return Identity();
    float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    Quaternion q = normalized();
    float sinHalf = Mathf::Sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // sinHalf is never negative, so the half angle lies in 0 to 180 and a negative w gives a turn
    // above 180 degrees.
    angleDegrees = 2.0f * Mathf::Atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    // Near 0 or 360 degrees the vector part is mostly rounding noise, so dividing by it would give
    // a meaningless axis.
    if (sinHalf < 1e-6f) {
        axis = Vector3::Right();
        return;
    }
    axis = Vector3{q.x, q.y, q.z} / sinHalf;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 zAxis = forward.normalized();
    if (zAxis == Vector3::Zero()) return Identity();
    // The operand order fixes the handedness: up = +y and forward = +z must give +x. Swapping them
    // would negate both xAxis and yAxis.
    Vector3 xAxis = Vector3::Cross(up, zAxis).normalized();
    if (xAxis == Vector3::Zero()) return FromToRotation(Vector3::Forward(), zAxis);
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return FromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float cosAngle = Vector3::Dot(a, b);
    // Within about 0.08 degrees of opposite, both the cross product and 1 + cosAngle approach
    // zero, leaving nothing reliable to normalise below.
    if (cosAngle < -0.999999f) {
        // Opposite directions: any axis at right angles will do for the half turn.
        Vector3 helper = Mathf::Abs(a.x) < 0.9f ? Vector3::Right() : Vector3::Up();
        return AngleAxis(180.0f, Vector3::Cross(a, helper));
    }
    Vector3 axis = Vector3::Cross(a, b);
    // The cross product and 1 + cosAngle are the wanted sin and cos of the half angle, both scaled
    // by the same factor, so normalising finishes the job without trigonometry. From +z to +x this
    // is (0, 1, 0, 1), a 90 degree turn about y.
    return Quaternion{axis.x, axis.y, axis.z, 1.0f + cosAngle}.normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float lengthSquared = Dot(q, q);
    if (lengthSquared < 1e-12f) return Identity();
    // Dividing the conjugate by the squared length also inverts non-unit input: length 2 gives
    // length 0.5.
    float inv = 1.0f / lengthSquared;
    return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    Quaternion delta = Inverse(a.normalized()) * b.normalized();
    float sinHalf = Mathf::Sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // Abs treats delta and -delta as one rotation. With w = -0.5 the result is 120 degrees rather
    // than 240.
    return 2.0f * Mathf::Atan2(sinHalf, Mathf::Abs(delta.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosAngle = Dot(a, b);
    // b and -b are the same rotation, but a negative dot product means blending would take the
    // long way round.
    if (cosAngle < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosAngle = -cosAngle;
    }
    // sinAngle nears zero here and would spoil the weights. At this closeness, under 4 degrees of
    // rotation, the linear blend is almost identical.
    if (cosAngle > 0.9995f) return LerpUnclamped(a, b, t);
    float angle = Mathf::Acos(Mathf::Min(cosAngle, 1.0f));
    float sinAngle = Mathf::Sin(angle);
    float wa = Mathf::Sin((1.0f - t) * angle) / sinAngle;
    float wb = Mathf::Sin(t * angle) / sinAngle;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit makes t negative and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
    float length = Mathf::Sqrt(Dot(*this, *this));
    if (length < 1e-6f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::operator*(Quaternion r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v + w*t + u x t with t = 2 (u x v): the sandwich product without building q^-1.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool operator==(Quaternion a, Quaternion b) {
    // Meant for unit quaternions: the threshold is about 0.16 degrees of rotation, and an all-zero
    // quaternion does not even equal itself.
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
