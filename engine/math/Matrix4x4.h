#pragma once

#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 float matrix stored column-major (data() uploads to GL without transposing). Points are
// column vectors: M * p, and A * B applies B first. Default-constructs to identity.
class Matrix4x4 {
  public:
    constexpr Matrix4x4()
        : cells_{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    static Matrix4x4 FromColumns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3);

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Zero();

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);

    // OpenGL clip space (z in [-1, 1]) for a right-handed eye space looking down -z. Our view
    // space looks down +z, so the renderer flips it first:
    //   clip = Perspective(...) * Scale({1, 1, -1}) * cameraToWorld.Inverse()
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // OpenGL glOrtho; the same +z flip as Perspective applies.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Camera-to-world (not a view matrix): placed at `eye` with +z towards `target` and +y as
    // close to `up` as possible, i.e. TRS(eye, LookRotation(target - eye, up), One).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    // Element at row, column (both 0..3, unchecked).
    float& m(int row, int column) { return cells_[column * 4 + row]; }
    float m(int row, int column) const { return cells_[column * 4 + row]; }
    const float* data() const { return cells_; }

    Vector4 GetColumn(int column) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int column, Vector4 values);
    void SetRow(int row, Vector4 values);
    Vector3 GetPosition() const { return {m(0, 3), m(1, 3), m(2, 3)}; }

    Matrix4x4 operator*(const Matrix4x4& rhs) const;
    Vector4 operator*(Vector4 v) const;
    // Full projective transform of a point, dividing by the resulting w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform of a point (ignores the bottom row): faster for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    float determinant() const;
    // General inverse; the zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.Inverse(); }
    Matrix4x4 Transpose() const;
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.Transpose(); }

  private:
    float cells_[16];
};

// Approximate, element by element within 1e-5.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace engine
