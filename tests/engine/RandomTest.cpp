/*
 * Checks a seeded random generator, from its raw 64-bit draws up to the ranges, chances,
 * directions and rotations mapped from them. Some tests compare whole sequences, with each other
 * or with recorded numbers; others draw thousands of samples and test bounds and averages. Those
 * use fixed seeds, so their statistical limits come out the same on every run. Draws advance the
 * generator's state, which makes their order matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Takes the generator by reference, so the caller's sequence moves on by count draws.
std::vector<std::uint64_t> Draw(Random& random, int count) {
    std::vector<std::uint64_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextUInt64());
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    EXPECT_EQ(Draw(a, 100), Draw(b, 100));
    Random c(43);
    // A new generator is needed here, because a has already moved on by 100 draws.
    Random d(42);
    EXPECT_NE(Draw(c, 4), Draw(d, 4));
}

TEST(RandomTest, SeedRestartsTheSequence) {
    Random random(9);
    auto first = Draw(random, 10);
    random.Seed(9);
    EXPECT_EQ(Draw(random, 10), first);
}

// Pinned so a change to the generator or the mappings (which would reshuffle every seeded
// level and replay) cannot slip in unnoticed.
TEST(RandomTest, SequenceIsPinned) {
    // Each check goes on from the state the previous one left, so adding, removing or moving a
    // draw changes the values after it.
    Random random(Random::kDefaultSeed);
    EXPECT_EQ(random.NextUInt64(), 0xBE6A36374160D49Bull);
    EXPECT_EQ(random.NextUInt64(), 0x214AAA0637A688C6ull);
    EXPECT_EQ(random.NextUInt64(), 0xF69D16DE9954D388ull);
    EXPECT_FLOAT_EQ(random.Value(), 0.0483400859f);
    EXPECT_EQ(random.Range(0, 100), 44);
    EXPECT_FLOAT_EQ(random.Range(-10.0f, 10.0f), -9.78643894f);
    Vector3 direction = random.OnUnitSphere();
    EXPECT_FLOAT_EQ(direction.x, -0.824068606f);
    EXPECT_FLOAT_EQ(direction.y, -0.494591087f);
    EXPECT_FLOAT_EQ(direction.z, -0.276207477f);
}

TEST(RandomTest, GlobalUsesTheDefaultSeed) {
    // The global generator is shared by the whole process, so it is seeded first; draws made
    // elsewhere would otherwise shift its sequence.
    Random::Global().Seed(Random::kDefaultSeed);
    Random reference(Random::kDefaultSeed);
    EXPECT_EQ(Draw(Random::Global(), 5), Draw(reference, 5));
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

TEST(RandomTest, IntRangeStaysInBoundsAndCoversThem) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {7, 8}, {INT_MIN, INT_MAX}, {-3, 0}};
    Random random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which overflows an int.
        const long long span = static_cast<long long>(c.max) - c.min;
        std::vector<int> hits(10, 0);
        for (int i = 0; i < 2000; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            // Only narrow ranges are counted, since hits has ten slots. For [-5, 5) the value -5
            // goes to slot 0 and 4 to slot 9.
            if (span <= 10) ++hits[static_cast<std::size_t>(value - c.min)];
        }
        for (long long v = 0; span <= 10 && v < span; ++v) {
            EXPECT_GT(hits[static_cast<std::size_t>(v)], 0) << "never drew " << c.min + v;
        }
    }
}

TEST(RandomTest, EmptyIntRangeReturnsMin) {
    Random random(1);
    // An empty or reversed range gives min, so Range(5, 2) is 5.
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeAndValueIncludeBothEnds) {
    Random random(2);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        float ranged = random.Range(-2.5f, 7.0f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 7.0f);
    }
    // Of 10000 even draws about ten should fall below 0.001 and about ten above 0.999.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, ChanceMatchesTheProbability) {
    Random random(3);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_FALSE(random.Chance(0.0f));
        EXPECT_TRUE(random.Chance(1.0f));
        hits += random.Chance(0.25f) ? 1 : 0;
    }
    // The standard deviation is sqrt(0.25 * 0.75 / 10000), about 0.0043, so 0.02 allows more than
    // four of them.
    EXPECT_NEAR(hits / 10000.0, 0.25, 0.02);
}

TEST(RandomTest, GeometricSamplesLieWhereTheySay) {
    Random random(4);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(random.InsideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(random.InsideUnitSphere().magnitude(), 1.0f + 1e-6f);
        Vector3 onSphere = random.OnUnitSphere();
        ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
        sum += onSphere;
        Quaternion q = random.RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Uniform on the sphere: no direction favoured.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}

}  // namespace
}  // namespace engine
