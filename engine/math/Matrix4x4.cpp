/*
 * Builds, combines, inverts and applies 4x4 transforms addressed as m(row, column). Vectors are
 * columns multiplied from the right, so translation sits in column 3 and in A * B the matrix B
 * acts first. TRS builds on Rotate, LookAt on TRS, and both determinant and Inverse on the 2x2
 * minors from ComputeMinors. Builders that set only some cells rely on a default-constructed
 * matrix being the identity, while Perspective starts from Zero.
 */
#include "engine/math/Matrix4x4.h"

#include <ostream>

namespace engine {

Matrix4x4 Matrix4x4::FromColumns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
    Matrix4x4 result;
    result.SetColumn(0, c0);
    result.SetColumn(1, c1);
    result.SetColumn(2, c2);
    result.SetColumn(3, c3);
    return result;
}

Matrix4x4 Matrix4x4::Zero() {
    Matrix4x4 result;
    for (float& cell : result.cells_) cell = 0.0f;
    return result;
}

// Gives the same result as Translate * Rotate * Scale without the two products. Scaling whole
// columns makes the scale act along the object's own axes, before the rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 result = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        result.m(row, 0) *= scale.x;
        result.m(row, 1) *= scale.y;
        result.m(row, 2) *= scale.z;
    }
    result.m(0, 3) = position.x;
    result.m(1, 3) = position.y;
    result.m(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 result;
    result.m(0, 3) = offset.x;
    result.m(1, 3) = offset.y;
    result.m(2, 3) = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold only for unit quaternions. q is a by-value copy, so the caller's
    // rotation is unchanged.
    q.Normalize();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result;
    result.m(0, 0) = 1.0f - 2.0f * (yy + zz);
    // The wz terms have opposite signs in mirrored cells, which sets the turning direction: for 90
    // degrees about z, zz and wz are 0.5, so m(0, 1) is -1 and m(1, 0) is 1, taking x to y.
    result.m(0, 1) = 2.0f * (xy - wz);
    result.m(0, 2) = 2.0f * (xz + wy);
    result.m(1, 0) = 2.0f * (xy + wz);
    result.m(1, 1) = 1.0f - 2.0f * (xx + zz);
    result.m(1, 2) = 2.0f * (yz - wx);
    result.m(2, 0) = 2.0f * (xz - wy);
    result.m(2, 1) = 2.0f * (yz + wx);
    result.m(2, 2) = 1.0f - 2.0f * (xx + yy);
    return result;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 result;
    result.m(0, 0) = scale.x;
    result.m(1, 1) = scale.y;
    result.m(2, 2) = scale.z;
    return result;
}

// The camera looks down negative z, and depth maps to [-1, 1] after the divide by w. With near 1
// and far 3, row 2 holds -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. Aspect
// must not be zero and the two planes must differ.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float focal = 1.0f / Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 result = Zero();
    result.m(0, 0) = focal / aspect;
    result.m(1, 1) = focal;
    result.m(2, 2) = (zFar + zNear) / depth;
    result.m(2, 3) = 2.0f * zFar * zNear / depth;
    // Copies -z into w, so the later divide shrinks distant points.
    result.m(3, 2) = -1.0f;
    return result;
}

// Maps the box to [-1, 1] on each axis, again looking down negative z. No divide is needed because
// w stays 1. Each pair of limits must differ, or its scale divides by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 result;
    result.m(0, 0) = 2.0f / (right - left);
    result.m(1, 1) = 2.0f / (top - bottom);
    result.m(2, 2) = -2.0f / (zFar - zNear);
    result.m(0, 3) = -(right + left) / (right - left);
    result.m(1, 3) = -(top + bottom) / (top - bottom);
    result.m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

// Places something at eye and turns it towards target, so the matrix maps local to world space; a
// view matrix is its Inverse.
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

Vector4 Matrix4x4::GetColumn(int column) const {
    return {m(0, column), m(1, column), m(2, column), m(3, column)};
}

Vector4 Matrix4x4::GetRow(int row) const {
    return {m(row, 0), m(row, 1), m(row, 2), m(row, 3)};
}

void Matrix4x4::SetColumn(int column, Vector4 values) {
    for (int row = 0; row < 4; ++row) m(row, column) = values[row];
}

void Matrix4x4::SetRow(int row, Vector4 values) {
    for (int column = 0; column < 4; ++column) m(row, column) = values[column];
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& rhs) const {
    // A separate result lets the operands be read unchanged throughout, even when a matrix is
    // multiplied by itself.
    Matrix4x4 result = Zero();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m(row, k) * rhs.m(k, column);
            result.m(row, column) = sum;
        }
    }
    return result;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {Vector4::Dot(GetRow(0), v), Vector4::Dot(GetRow(1), v), Vector4::Dot(GetRow(2), v),
            Vector4::Dot(GetRow(3), v)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    Vector4 result = *this * Vector4(point, 1.0f);
    // The divide matters for projections, whose w varies with the point; a point that maps to w =
    // 0 has no finite result.
    return result.xyz() / result.w;
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is 0, 0, 0,
// 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    return MultiplyVector(point) + GetPosition();
}

// Leaves out the translation column, as suits directions and offsets. Scale still applies, so a
// unit vector may not stay one.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

namespace {

// Cofactor expansion by 2x2 sub-determinants of the top two and bottom two rows.
struct Minors {
    // Rows 0 and 1, for the column pairs 01, 02, 03, 12, 13 and 23 in that order.
    float s[6];
    // Rows 2 and 3, with the same order of column pairs.
    float c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n{};
    n.s[0] = a.m(0, 0) * a.m(1, 1) - a.m(1, 0) * a.m(0, 1);
    n.s[1] = a.m(0, 0) * a.m(1, 2) - a.m(1, 0) * a.m(0, 2);
    n.s[2] = a.m(0, 0) * a.m(1, 3) - a.m(1, 0) * a.m(0, 3);
    n.s[3] = a.m(0, 1) * a.m(1, 2) - a.m(1, 1) * a.m(0, 2);
    n.s[4] = a.m(0, 1) * a.m(1, 3) - a.m(1, 1) * a.m(0, 3);
    n.s[5] = a.m(0, 2) * a.m(1, 3) - a.m(1, 2) * a.m(0, 3);
    n.c[5] = a.m(2, 2) * a.m(3, 3) - a.m(3, 2) * a.m(2, 3);
    n.c[4] = a.m(2, 1) * a.m(3, 3) - a.m(3, 1) * a.m(2, 3);
    n.c[3] = a.m(2, 1) * a.m(3, 2) - a.m(3, 1) * a.m(2, 2);
    n.c[2] = a.m(2, 0) * a.m(3, 3) - a.m(3, 0) * a.m(2, 3);
    n.c[1] = a.m(2, 0) * a.m(3, 2) - a.m(3, 0) * a.m(2, 2);
    n.c[0] = a.m(2, 0) * a.m(3, 1) - a.m(3, 0) * a.m(2, 1);
    return n;
}

float DeterminantOf(const Minors& n) {
    // Each s[i] meets c[5 - i], the minor over the two columns it leaves out: s[0] uses columns 0
    // and 1, c[5] columns 2 and 3. The signs belong to this order, so reordering the pairs means
    // changing them here and in Inverse.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

float Matrix4x4::determinant() const {
    return DeterminantOf(ComputeMinors(*this));
}

// Divides the adjugate by the determinant. For a scale of 2, 4, 5 the determinant is 40, c[5] is
// 5, and cell (0, 0) becomes 4 * 5 / 40 = 0.5.
Matrix4x4 Matrix4x4::Inverse() const {
    const Matrix4x4& a = *this;
    Minors n = ComputeMinors(a);
    float det = DeterminantOf(n);
    // A matrix without a usable inverse yields all zeros, so callers can detect that case. Only an
    // exact zero or a non-finite determinant counts, not a merely small one.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    const float* s = n.s;
    const float* c = n.c;
    Matrix4x4 b;
    // The first two columns of the adjugate use the lower minors c, and the last two use the upper
    // minors s.
    b.m(0, 0) = a.m(1, 1) * c[5] - a.m(1, 2) * c[4] + a.m(1, 3) * c[3];
    b.m(0, 1) = -a.m(0, 1) * c[5] + a.m(0, 2) * c[4] - a.m(0, 3) * c[3];
    b.m(0, 2) = a.m(3, 1) * s[5] - a.m(3, 2) * s[4] + a.m(3, 3) * s[3];
    b.m(0, 3) = -a.m(2, 1) * s[5] + a.m(2, 2) * s[4] - a.m(2, 3) * s[3];
    b.m(1, 0) = -a.m(1, 0) * c[5] + a.m(1, 2) * c[2] - a.m(1, 3) * c[1];
    b.m(1, 1) = a.m(0, 0) * c[5] - a.m(0, 2) * c[2] + a.m(0, 3) * c[1];
    b.m(1, 2) = -a.m(3, 0) * s[5] + a.m(3, 2) * s[2] - a.m(3, 3) * s[1];
    b.m(1, 3) = a.m(2, 0) * s[5] - a.m(2, 2) * s[2] + a.m(2, 3) * s[1];
    b.m(2, 0) = a.m(1, 0) * c[4] - a.m(1, 1) * c[2] + a.m(1, 3) * c[0];
    b.m(2, 1) = -a.m(0, 0) * c[4] + a.m(0, 1) * c[2] - a.m(0, 3) * c[0];
    b.m(2, 2) = a.m(3, 0) * s[4] - a.m(3, 1) * s[2] + a.m(3, 3) * s[0];
    b.m(2, 3) = -a.m(2, 0) * s[4] + a.m(2, 1) * s[2] - a.m(2, 3) * s[0];
    b.m(3, 0) = -a.m(1, 0) * c[3] + a.m(1, 1) * c[1] - a.m(1, 2) * c[0];
    b.m(3, 1) = a.m(0, 0) * c[3] - a.m(0, 1) * c[1] + a.m(0, 2) * c[0];
    b.m(3, 2) = -a.m(3, 0) * s[3] + a.m(3, 1) * s[1] - a.m(3, 2) * s[0];
    b.m(3, 3) = a.m(2, 0) * s[3] - a.m(2, 1) * s[1] + a.m(2, 2) * s[0];
    float invDet = 1.0f / det;
    for (float& cell : b.cells_) cell *= invDet;
    return b;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) result.m(row, column) = m(column, row);
    }
    return result;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The tolerance is absolute and applies per cell, so it is strict for large
            // translations: 1000 and 1000.01 differ.
            if (Mathf::Abs(a.m(row, column) - b.m(row, column)) >= 1e-5f) return false;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        // Later rows start with a space to line up under the bracket.
        out << (row == 0 ? "[" : " ");
        for (int column = 0; column < 4; ++column) {
            out << matrix.m(row, column) << (column < 3 ? ", " : "");
        }
        out << (row < 3 ? "\n" : "]");
    }
    return out;
}

}  // namespace engine
