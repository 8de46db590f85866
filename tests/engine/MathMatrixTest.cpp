/*
 * Checks matrices against results worked out another way: TRS against quaternion and vector
 * arithmetic, inverses against the identity, and projections and LookAt against points whose
 * images are known. The TRS and inverse tests share one table of transforms. Comparisons go
 * through the two Near helpers, which allow for float rounding and print both values on failure.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not near " << expected;
}

// Compares entry by entry, so the tolerance applies to each of the 16 values and not to their sum.
testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                              float tolerance = 1e-4f) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (Mathf::Abs(actual.m(row, column) - expected.m(row, column)) > tolerance) {
                return testing::AssertionFailure() << "\n"
                                                   << actual << "\nis not near\n"
                                                   << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The cases go from identity through a plain yaw to uneven scale and a negative scale, which flips
// handedness and makes the determinant negative.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -60, 15}, {2, 3, 0.5f}},
    {{100, -200, 5}, {-80, 170, 45}, {-1, 1, 1}},  // mirrored
};

TEST(MathMatrixTest, TrsScalesThenRotatesThenTranslates) {
    const Vector3 point{0.3f, -1.2f, 2.0f};
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << c.position << c.euler << c.scale);
        Quaternion rotation = Quaternion::Euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
        // This is the definition being tested, written without a matrix: scale the point, rotate
        // it, then add the position.
        Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, point);
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(point), expected));
        EXPECT_TRUE(Near(trs.MultiplyPoint(point), expected));
        // A direction has no place, so MultiplyVector leaves the translation out.
        EXPECT_TRUE(Near(trs.MultiplyVector(point), rotation * Vector3::Scale(c.scale, point)));
        // The rightmost factor acts first, so the product reads in reverse of the order in which
        // the steps happen.
        EXPECT_TRUE(Near(trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) *
                                  Matrix4x4::Scale(c.scale)));
    }
}

TEST(MathMatrixTest, InverseRoundTripsTrs) {
    const Vector3 point{5, 6, -7};
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << c.position << c.euler << c.scale);
        Matrix4x4 trs = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        Matrix4x4 inverse = trs.Inverse();
        EXPECT_TRUE(Near(trs * inverse, Matrix4x4::Identity()));
        EXPECT_TRUE(Near(inverse * trs, Matrix4x4::Identity()));
        // The tolerance is ten times wider because positions as large as 200 leave fewer digits
        // for the fraction.
        EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(point)), point, 1e-3f));
    }
}

TEST(MathMatrixTest, InverseHandlesProjectionsAndSingularMatrices) {
    Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    EXPECT_TRUE(Near(projection * Matrix4x4::Inverse(projection), Matrix4x4::Identity()));
    // A scale with a zero axis flattens space and cannot be undone; the result is the zero matrix,
    // which callers can test for.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
    // For a pure scale the determinant is the product of the factors, 2 * 3 * 4 = 24.
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24);
}

TEST(MathMatrixTest, StorageIsColumnMajor) {
    Matrix4x4 translate = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(translate.m(0, 3), 1);
    // Element (row, column) lives at column * 4 + row, so the translation in column 3 fills
    // indices 12 to 14.
    EXPECT_EQ(translate.data()[12], 1);
    EXPECT_EQ(translate.data()[13], 2);
    EXPECT_EQ(translate.data()[14], 3);
    EXPECT_EQ(translate.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(translate.Transpose().GetRow(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Matrix4x4(), Matrix4x4::Identity());
}

TEST(MathMatrixTest, PerspectiveMapsNearAndFarToGlDepth) {
    const float zNear = 0.5f;
    const float zFar = 100.0f;
    // Our view space looks down +z: flip into the -z eye space the projection expects.
    Matrix4x4 clip = Matrix4x4::Perspective(90, 2, zNear, zFar) * Matrix4x4::Scale({1, 1, -1});
    // After the flip the near plane lies at z = -0.5 and lands on depth -1; the far plane lands on
    // +1.
    EXPECT_TRUE(Near(clip.MultiplyPoint({0, 0, zNear}), {0, 0, -1}));
    EXPECT_TRUE(Near(clip.MultiplyPoint({0, 0, zFar}), {0, 0, 1}));
    // A 90 degree vertical field puts the top edge at y = z; aspect 2 puts the side at x = 2z.
    EXPECT_TRUE(Near(clip.MultiplyPoint({0, 10, 10}), {0, 1, clip.MultiplyPoint({0, 0, 10}).z}));
    EXPECT_NEAR(clip.MultiplyPoint({20, 0, 10}).x, 1, 1e-5f);

    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11) * Matrix4x4::Scale({1, 1, -1});
    // The point sits on the right, bottom and near planes of the box, so each coordinate reaches
    // the end of its range.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, -2, 1}), {1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({0, 0, 11}), {0, 0, 1}));
}

TEST(MathMatrixTest, LookAtPlacesTheCameraFacingTheTarget) {
    const Vector3 eye{1, 2, 3};
    const Vector3 target{1, 2, 13};
    // The result takes camera space to world space. The target is 13 - 3 = 10 units ahead, so
    // camera point (0, 0, 10) lands on it, and the inverse serves as the view matrix.
    Matrix4x4 cameraToWorld = Matrix4x4::LookAt(eye, target, Vector3::Up());
    EXPECT_TRUE(Near(cameraToWorld.MultiplyPoint3x4({0, 0, 10}), target));
    EXPECT_TRUE(Near(cameraToWorld.Inverse().MultiplyPoint3x4(target), {0, 0, 10}));
    Matrix4x4 turned = Matrix4x4::LookAt(Vector3::Zero(), {5, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::Forward()), Vector3::Right()));
    EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::Up()), Vector3::Up()));
}

}  // namespace
}  // namespace engine
