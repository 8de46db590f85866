/*
 * Checks rotations mostly by what they do to known directions, and compares two quaternions by the
 * angle between them, because q and -q have different components but turn things alike. The tests
 * fix the conventions the rest rely on: +y is up, +z is forward, Euler angles apply z, then x,
 * then y, and in a product the right operand acts first. Degenerate input such as zero vectors,
 * opposite directions and gimbal lock has its own cases.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not near " << expected;
}

// The tolerance is in degrees, and a sign flip of the whole quaternion counts as no difference.
testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                      float toleranceDegrees = 0.05f) {
    float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " is " << angle << " degrees away from " << expected;
}

struct RotateCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(MathQuaternionTest, EulerFollowsTheAxisConventions) {
    const RotateCase cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw right
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},    // pitch up is negative x
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},  // roll
        {{0, 180, 0}, Vector3::Right(), Vector3::Left()},
        // z, then x, then y: the pitch happens before the yaw, so it stays a pitch...
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        // ...and the roll before the yaw: up rolls to left, then yaws to forward.
        {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},
        // ...and the roll before the pitch: right rolls to up, then pitches to forward.
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

// Builds the same rotation from three single-axis turns. Read from the right, the product is roll,
// pitch, yaw, so swapping factors would fail on the cases that mix axes.
TEST(MathQuaternionTest, EulerComposesYawPitchRoll) {
    const Vector3 cases[] = {{30, 60, 0}, {10, 20, 30}, {-45, 170, 80}, {89, -30, 15}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(e);
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected));
    }
}

// Results come back in 0 to 360: -30 returns as 330, -45 as 315 and a full 360 as 0. The pitches
// stay within 90 degrees of level, since a steeper one has a second set of angles that describes
// the same rotation.
TEST(MathQuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},       {{-30, 200, -45}, {330, 200, 315}},
        {{0, 360, 0}, {0, 0, 0}},           {{-90, 30, 0}, {270, 30, 0}},
        {{89.9f, 10, 20}, {89.9f, 10, 20}}, {{0, -0.001f, 0}, {0, 359.999f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Vector3 result = Quaternion::Euler(c.input).eulerAngles();
        // The tolerance is wider than elsewhere because near 90 degrees of pitch small rounding
        // errors grow into visible angle errors.
        EXPECT_TRUE(Near(result, c.expected, 2e-2f)) << result;
    }
}

TEST(MathQuaternionTest, EulerAnglesAtGimbalLockFoldRollIntoYaw) {
    struct Case {
        Vector3 input;
        float expectedY;
    };
    // At x = +90 only y - z is observable; at x = -90 only y + z.
    const Case cases[] = {{{90, 45, 30}, 15}, {{-90, 45, 30}, 75}, {{90, 0, 90}, 270}};
    // Worked through: 45 - 30 = 15 at the upper case, 45 + 30 = 75 at the lower, and 0 - 90 = -90,
    // which wraps to 270.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 result = q.eulerAngles();
        // Roll is set to exactly zero and yaw carries the whole turn. The angles differ from the
        // input, yet they must rebuild the same rotation.
        EXPECT_EQ(result.z, 0.0f);
        EXPECT_NEAR(result.y, c.expectedY, 1e-2f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(result), q));
    }
}

TEST(MathQuaternionTest, EulerAnglesReproduceAnyRotation) {
    // The fixed seed lets a failing rotation be found again.
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        Quaternion q = random.RotationUniform();
        Vector3 e = q.eulerAngles();
        // The upper bound is exclusive, so a tiny negative angle that rounds up to 360 when
        // wrapped would fail. ASSERT ends the test at the first bad rotation instead of printing
        // up to 2000.
        ASSERT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360) << e;
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "angles " << e;
    }
    // Pitches just either side of the gimbal threshold.
    for (float pitch : {89.95f, 89.98f, 89.99f, 89.995f, -89.95f, -89.98f, -89.99f}) {
        Quaternion q = Quaternion::Euler(pitch, 123, 77);
        ASSERT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << pitch;
    }
}

// Forward is matched exactly and up only as far as forward allows, because the two inputs need not
// be perpendicular.
TEST(MathQuaternionTest, LookRotationPointsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},
        {{0, 1, 1}, Vector3::Up()},
        {{3, -2, 1}, Vector3::Up()},
        {Vector3::Forward(), Vector3::Right()},  // rolled: up becomes right
        {{1, 1, 1}, {0, 0.5f, 2}},               // up need not be unit or perpendicular
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << " up " << c.up);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 localUp = q * Vector3::Up();
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.normalized()));
        // +y lies in the plane of forward and up, on up's side.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), c.up), 0.0f, 1e-4f);
        // A zero dot product with the right axis alone would also accept an upside-down result;
        // the positive sign rules that out.
        EXPECT_GT(Vector3::Dot(localUp, c.up), 0.0f);
    }
    // With up left out, +y is used, so looking back is a half turn about y and right becomes left.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Back()) * Vector3::Right(), Vector3::Left()));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Up(),
                     Vector3::Right()));
}

TEST(MathQuaternionTest, LookRotationDegenerateInputs) {
    // A zero vector names no direction, so the answer is no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Looking straight up with up = up: still looks up.
    Quaternion q = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Up()));
}

// The forward direction holds no roll, so the round trip works only for cases with z = 0 and a
// pitch short of straight up or down.
TEST(MathQuaternionTest, LookRotationInvertsYawAndPitch) {
    const Vector3 cases[] = {{0, 0, 0}, {-30, 45, 0}, {60, 200, 0}, {-85, 300, 0}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(e);
        Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::Forward()), q));
    }
}

TEST(MathQuaternionTest, AngleAxisAndBack) {
    EXPECT_TRUE(
        Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
    // The axis need not be unit length, and a zero axis gives the identity instead of a division
    // by zero.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {5, 0, 0}) * Vector3::Forward(), Vector3::Down()));
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity());

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(73, {1, 2, 3}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 73, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).normalized()));
    // The identity has no axis of its own. It reports angle 0 with +x as a fixed stand-by, so
    // callers still get a unit vector.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(MathQuaternionTest, CompositionAppliesTheRightOperandFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
    // Pitch goes first and turns forward to down, which a yaw about the vertical leaves alone. In
    // the other order yaw turns forward to right, which lies on the pitch axis and stays there.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    Quaternion q = yaw;
    // Multiplying in place puts the new factor on the right, so pitch is applied before the yaw
    // already in q.
    q *= pitch;
    EXPECT_EQ(q, yaw * pitch);
}

TEST(MathQuaternionTest, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(4, 5, 6)), {4, 5, 6}));
}

TEST(MathQuaternionTest, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vector3 from, to;
    };
    // Up to down and right to left are half turns, where many axes would do, so only the outcome
    // is checked. Lengths do not matter: (0, 0, 2) to (0, 0, 7) is no turn at all.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {{1, 2, 3}, {-3, 0, 2}},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left() * 4},
        {{0, 0, 2}, {0, 0, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // The turn must be no larger than the angle between the vectors, which rules out added
        // twist about the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to),
                    1e-2f);
    }
}

TEST(MathQuaternionTest, AngleIsTheShortestTurn) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(30, {1, 1, 0})), 30,
                1e-3f);
    // A turn of 350 degrees one way is 10 degrees the other way, and the smaller figure is
    // reported.
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(350, Vector3::Up())), 10,
        1e-3f);
    Quaternion q = Quaternion::Euler(1, 2, 3);
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0, 1e-3f);
    // Equality also treats q and -q as one rotation, while a roll changed by 1 degree is enough to
    // make two unequal.
    EXPECT_EQ(q, negated);
    EXPECT_NE(q, Quaternion::Euler(1, 2, 4));
}

TEST(MathQuaternionTest, SlerpTakesTheShortWay) {
    Quaternion a = Quaternion::AngleAxis(10, Vector3::Up());
    Quaternion b = Quaternion::AngleAxis(350, Vector3::Up());
    // The ends are 20 degrees apart across zero, so the midpoint is 0; the long way round would
    // give 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(
        Quaternion::Slerp(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up()), 0.25f),
        Quaternion::AngleAxis(22.5f, Vector3::Up())));
    // A factor above 1 is clamped, so the result stops at the end rotation and does not run past
    // it.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Identity()));
    // Blending components shortens a quaternion, so Lerp has to renormalize; w staying put under
    // another normalize shows that it did.
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.3f).normalized().w, Quaternion::Lerp(a, b, 0.3f).w, 1e-6f);
}

TEST(MathQuaternionTest, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion target = Quaternion::AngleAxis(90, Vector3::Up());
    // A limit of 30 on a 90 degree gap leaves 60 to go. When the limit exceeds the gap, the step
    // ends on the target without overshooting.
    Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), target, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), step), 30, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Identity(), target, 200), target);
}

TEST(MathQuaternionTest, DefaultIsIdentityAndNormalizeHandlesZero) {
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
    // There is no direction to scale in an all-zero quaternion, so it falls back to the identity.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::Identity());
    Quaternion q{0, 2, 0, 2};
    // Normalize changes q in place: its squared length of 0 + 4 + 0 + 4 = 8 becomes 1.
    q.Normalize();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
