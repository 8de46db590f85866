/*
 * Checks the scalar helpers where simple formulas go wrong: angles that wrap, negative input, ties
 * in rounding, zero-width ranges and long frames. Most tests are tables run through one loop, with
 * a trace that names the failing row. The damping tests instead step a value over time, feeding
 * each result and the updated velocity into the next call, and check the whole path as well as its
 * end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

struct AngleCase {
    float current;
    float target;
    float expected;
};

TEST(MathfTest, DeltaAngleTakesTheShortWayInHalfOpenRange) {
    // Results lie above -180 and up to 180, so a half turn comes out as +180 in either direction.
    // Full turns drop out: from 1080 to -1 is -1081, which is -1 after three turns.
    const AngleCase cases[] = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
        {180, 0, 180}, {0, -180, 180}, {-720, 45, 45}, {45, 45, 0},    {1080, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
}

TEST(MathfTest, LerpAngleWrapsAroundZero) {
    struct Case {
        float a, b, t, expected;
    };
    // The result is a + t * delta and is not wrapped back: 350 to 10 is +20, so halfway is 360,
    // and -170 to 170 is -20, so halfway is -180. t is held between 0 and 1.
    const Case cases[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45},
        {0, 90, 2.0f, 90},    {0, 90, -1.0f, 0},  {-170, 170, 0.5f, -180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f);
    }
}

TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // A step of 30 is longer than the gap of 20, so the target itself comes back as 10, not as
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
}

TEST(MathfTest, RepeatAndPingPongHandleNegatives) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong has a period of twice the length: t = -1 with length 3 sits at 5 in a cycle of 6,
    // one short of its end, so the value is 1. Repeat wraps the same t to 2.
    const Case cases[] = {
        {-1, 3, 2, 1}, {7, 3, 1, 1},  {-3, 3, 0, 3},          {4, 3, 1, 2},
        {6, 3, 0, 0},  {-4, 3, 2, 2}, {-0.5f, 2, 1.5f, 0.5f}, {3, 3, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
    }
}

TEST(MathfTest, RepeatNeverReturnsTheLengthItself) {
    // fmod(-tiny, 360) + 360 rounds to 360 in float.
    float wrapped = Mathf::Repeat(-1e-9f, 360);
    EXPECT_GE(wrapped, 0);
    EXPECT_LT(wrapped, 360);
    // A zero length gives 0, where a plain fmod would give NaN.
    EXPECT_EQ(Mathf::Repeat(5, 0), 0);
}

TEST(MathfTest, RoundHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // The last row guards against rounding by adding 0.5: floats of this size are 1 apart, so
    // 10000001.5 would itself round to 10000002. For -0.5 a result of negative zero also passes,
    // as it compares equal to 0.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999f, 2},
        {2.5001f, 3},
        {-2.5001f, -3},
        {7, 7},
        {0, 0},
        {1e7f + 1, 10000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected);
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected));
    }
}

TEST(MathfTest, FloorAndCeilToIntGoTheRightWayForNegatives) {
    // A plain cast to int cuts towards zero and would give 0 here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    // The tolerance grows with the values, so 0.5 is negligible at a million while 2 is not. Near
    // zero a small fixed tolerance takes over, otherwise nothing but 0 would match 0.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 5e-6f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-4f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
}

TEST(MathfTest, SmallHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // Equal ends would divide by zero, so this case is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::Clamp(-3, 0, 5), 0);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    // The common bit test n & (n - 1) alone would accept 0.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
    EXPECT_EQ(Mathf::NextPowerOfTwo(17), 32);
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 1);
}

// Runs SmoothDamp for `seconds` at 60 fps and records every value.
std::vector<float> RunSmoothDamp(float from, float to, float smoothTime, float maxSpeed,
                                 float deltaTime, float seconds, float velocity = 0.0f) {
    // `velocity` is a by-value parameter, so it carries the speed between steps without reaching
    // the caller. The step length is deltaTime: 8 seconds at 0.5 give 16 values. Callers read
    // back(), so `seconds` must be positive.
    std::vector<float> values;
    float current = from;
    for (float t = 0.0f; t < seconds; t += deltaTime) {
        current = Mathf::SmoothDamp(current, to, velocity, smoothTime, maxSpeed, deltaTime);
        values.push_back(current);
    }
    return values;
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, deltaTime, velocity;
    };
    const Case cases[] = {
        {0, 10, 0.3f, 1.0f / 60, 0},  // ordinary frame rate
        {10, 0, 0.3f, 1.0f / 60, 0},  // moving down
        {0, 10, 0.1f, 0.5f, 0},       // frames much longer than the smooth time
        {-5, -4, 1.0f, 1.0f / 30, 0},
        {0, 10, 0.3f, 1.0f / 60, 80},  // already rushing towards the target
        {0, 1, 0.3f, 0.25f, 20},       // ...with long frames
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " -> " << c.to << " dt=" << c.deltaTime << " v=" << c.velocity);
        auto values =
            RunSmoothDamp(c.from, c.to, c.smoothTime, Mathf::Infinity, c.deltaTime, 8, c.velocity);
        // Multiplying by +1 or -1 lets the same two checks serve rising and falling motion. Going
        // from 10 to 0, a value of 2 gives (2 - 0) * -1 = -2, which is still short of the target.
        float direction = Mathf::Sign(c.to - c.from);
        float previous = c.from;
        for (float value : values) {
            ASSERT_LE((value - c.to) * direction, 0.0f) << "overshot to " << value;
            ASSERT_GE((value - previous) * direction, 0.0f) << "moved backwards to " << value;
            previous = value;
        }
        EXPECT_NEAR(values.back(), c.to, 1e-3f);
    }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    auto values = RunSmoothDamp(0, 100, 0.3f, 2.0f, 1.0f / 60, 1.0f);
    EXPECT_LE(values.back(), 2.0f + 1e-3f);
    // The lower bound catches a limit that slows the motion far more than asked.
    EXPECT_GT(values.back(), 1.0f);
}

TEST(MathfTest, SmoothDampAngleGoesTheShortWay) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int frame = 0; frame < 600; ++frame) {
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 60);
        // The short way from 350 to 10 climbs through 360 towards 370 without wrapping, so a value
        // under 350 would mean the long way round. That is also why the end is compared through
        // DeltaAngle and not with 10 directly.
        ASSERT_GE(angle, 350.0f);
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
