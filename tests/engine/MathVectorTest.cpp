/*
 * Fixes the conventions and edge cases of the vector types: handedness, the sign of angles,
 * tolerance in equality, zero-length input and motion that stops at its target. Exact-looking
 * checks go through the vectors' own approximate equality, so the test of that equality underpins
 * the others; results with more rounding use Near or EXPECT_NEAR. Quaternion appears only to
 * confirm that signed angles and rotations turn the same way. Apart from the SmoothDamp loops,
 * which carry a velocity from call to call, the checks are independent of each other.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

// Measures the straight distance between the points, so the tolerance covers all three axes
// together. A NaN distance fails the comparison and is therefore reported as a failure, with both
// vectors in the message.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not near " << expected;
}

TEST(MathVectorTest, CrossFollowsLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(MathVectorTest, AngleIsUnsignedAndPreciseForSmallAngles) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // A pair with a zero vector has no angle and must give 0, not NaN. The tiny case is 0.001
    // radians, which is 0.0572958 degrees.
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up(), 90},       {Vector3::Right(), Vector3::Left(), 180},
        {Vector3::Right(), Vector3::Right() * 5, 0}, {{1, 0, 0}, {1, 1, 0}, 45},
        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},  // acos(dot) would round this to 0
        {Vector3::Zero(), Vector3::Up(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f);
    }
}

TEST(MathVectorTest, SignedAngleTurnsTheSameWayAsAngleAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90},
        {Vector3::Forward(), Vector3::Left(), Vector3::Up(), -90},
        {Vector3::Forward(), Vector3::Up(), Vector3::Right(), -90},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " about " << c.axis);
        float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(angle, c.expected, 1e-4f);
        // Turning `from` by the computed angle has to land on `to`. This ties the sign to
        // AngleAxis: with the wrong sign, a 90 degree case would end up pointing the opposite way.
        EXPECT_TRUE(Near(Quaternion::AngleAxis(angle, c.axis) * c.from, c.to));
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90, 1e-4f);
}

TEST(MathVectorTest, NormalizeGivesZeroForTinyVectors) {
    // Below a small length the result is zero rather than a direction made of rounding noise, so
    // callers must be ready for a normalized vector of length 0.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    Vector3 v{0, 0, -7};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Back());
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::Zero());
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).normalized().magnitude(), 1.0f);
}

TEST(MathVectorTest, EqualityIsApproximate) {
    EXPECT_EQ(Vector3(1, 0, 0), Vector3(1 + 1e-6f, 0, 0));
    EXPECT_NE(Vector3(1, 0, 0), Vector3(1 + 1e-4f, 0, 0));
    EXPECT_EQ(Vector2(2, 3), Vector2(2, 3 + 1e-6f));
    EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.001f));
}

TEST(MathVectorTest, IndexOutOfRangeThrows) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[2], 3);
    v[1] = 5;
    EXPECT_EQ(v.y, 5);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(MathVectorTest, ProjectionAndReflection) {
    // The axis need not have unit length: the dot product 8 over the squared length 4 gives 2, and
    // 2 * (0, 2, 0) is (0, 4, 0). A zero axis, next, gives zero instead of dividing by zero.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Up()), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
}

TEST(MathVectorTest, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 3), Vector3(0, 0, 10));
    // The length is 10, so the vector is halved to reach 5; the following vector has length 1 and
    // passes unchanged.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2(1.5f, 2));
}

TEST(MathVectorTest, SlerpTurnsDirectionAndBlendsLength) {
    // Length and direction blend separately: lengths 1 and 3 meet at 2, and the 90 degree turn is
    // halved to 45.
    Vector3 half = Vector3::Slerp(Vector3::Forward(), Vector3::Right() * 3, 0.5f);
    EXPECT_NEAR(half.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Forward()), 45.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Right()), 45.0f, 1e-3f);

    // Opposite directions define no single plane to turn in, so any perpendicular is accepted;
    // only the unit length and the right angle are checked.
    Vector3 opposite = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::Forward()), 0.0f, 1e-5f);
}

TEST(MathVectorTest, SmoothDampStopsAtTheTargetAndLimitsDiagonalSpeed) {
    Vector3 velocity;
    Vector3 current{0, 0, 0};
    const Vector3 target{10, 0, 10};
    float previousDistance = Vector3::Distance(current, target);
    for (int frame = 0; frame < 600; ++frame) {
        // `velocity` is read and updated by each call, so the same variable must be passed on
        // every frame. In this five-argument form the last value is the frame time; the longer
        // form puts maxSpeed before it.
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, 1.0f / 60);
        float distance = Vector3::Distance(current, target);
        ASSERT_LE(distance, previousDistance);
        // The motion starts at the origin, so `target` is also the direction of travel, and a
        // positive dot product means the point has gone past it.
        ASSERT_LE(Vector3::Dot(current - target, target), 0.0f) << "overshot to " << current;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));

    // maxSpeed bounds the length of the motion, not each axis separately.
    velocity = Vector3::Zero();
    current = Vector3::Zero();
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty frames of 1/60 s at speed 2 cover at most 2 units. A limit applied to each axis
        // would allow about 2.83 along this diagonal.
        current = Vector3::SmoothDamp(current, {100, 0, 100}, velocity, 0.3f, 2.0f, 1.0f / 60);
    }
    EXPECT_LE(current.magnitude(), 2.0f + 1e-3f);

    Vector2 velocity2;
    // One step lasting 100 times the smooth time must still land near the target.
    Vector2 current2 = Vector2::SmoothDamp({0, 0}, {1, 1}, velocity2, 0.1f, 10.0f);
    EXPECT_LT(Vector2::Distance(current2, {1, 1}), 1e-3f);  // one long frame, no overshoot
    EXPECT_LE(current2.x, 1.0f);
}

TEST(MathVectorTest, ComponentHelpers) {
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3) / 2.0f - Vector3(1, 2, 3), Vector3::Zero());
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10);
    EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {2, 4, 6, 8}, 0.5f), Vector4(1, 2, 3, 4));
}

}  // namespace
}  // namespace engine
