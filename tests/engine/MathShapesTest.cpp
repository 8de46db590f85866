/*
 * Pins down the edge behaviour of the rectangle, box and colour value types: which borders count
 * as inside, how a shape grows, and how colours parse, combine and print. Rect leaves its far
 * edges out while Bounds counts its faces in, so the two cannot share one comparison rule. The
 * tests build their own values and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(MathShapesTest, RectContainsIsHalfOpen) {
    // The arguments are x, y, width and height, so the far edges are 10 + 30 = 40 and 20 + 40 =
    // 60.
    const Rect rect{10, 20, 30, 40};
    EXPECT_EQ(rect.xMax(), 40);
    EXPECT_EQ(rect.yMax(), 60);
    EXPECT_EQ(rect.center(), Vector2(25, 40));
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The near corner is inside, but x = 40 or y = 60 is already outside, so of two rects side by
    // side only one claims a point on the shared edge.
    const Case cases[] = {
        {{10, 20}, true},  {{39.9f, 59.9f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.9f, 30}, false},    {{25, 40}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(rect.Contains(c.point), c.inside);
    }
}

TEST(MathShapesTest, RectsThatOnlyTouchDoNotOverlap) {
    const Rect rect{0, 0, 10, 10};
    EXPECT_TRUE(rect.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(rect.Overlaps({2, 2, 1, 1}));
    EXPECT_FALSE(rect.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(rect.Overlaps({0, -5, 10, 5}));
    const Rect expected{1, 2, 3, 4};
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), expected);
}

TEST(MathShapesTest, BoundsIncludeTheirFaces) {
    Bounds box = Bounds::FromCenterSize({0, 1, 0}, {2, 2, 2});
    EXPECT_EQ(box.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(box.max(), Vector3(1, 2, 1));
    EXPECT_TRUE(box.Contains({1, 2, 1}));
    EXPECT_FALSE(box.Contains({1, 2.01f, 1}));
    EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({1, 0, 0}, {3, 1, 1})));  // shared face
    EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({1.1f, 0, 0}, {3, 1, 1})));
    // Each axis is clamped on its own: x 5 becomes 1, y 1 stays, z -5 becomes -1.
    EXPECT_EQ(box.ClosestPoint({5, 1, -5}), Vector3(1, 1, -1));
}

TEST(MathShapesTest, BoundsEncapsulateGrowsJustEnough) {
    Bounds box = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    box.Encapsulate(Vector3{3, -1, 0.5f});
    EXPECT_EQ(box.min(), Vector3(0, -1, 0));
    EXPECT_EQ(box.max(), Vector3(3, 1, 1));
    box.Encapsulate(Bounds::FromCenterSize({0, 0, 5}, {1, 1, 1}));
    EXPECT_EQ(box.min(), Vector3(-0.5f, -1, 0));
    EXPECT_EQ(box.max(), Vector3(3, 1, 5.5f));
    // The amount is added to the whole size, not to each side: (3.5, 2, 5.5) becomes (5.5, 4,
    // 7.5).
    box.Expand(2);
    EXPECT_EQ(box.size(), Vector3(5.5f, 4, 7.5f));
}

TEST(MathShapesTest, ColorParsesHtmlHex) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"#FF8000", Color::FromBytes(255, 128, 0)},
        {"#ff800080", Color::FromBytes(255, 128, 0, 128)},
        {"#000000", Color::Black()},
        {"#FFFFFF00", Color::White().WithAlpha(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Color parsed;
        ASSERT_TRUE(Color::TryParseHtml(c.text, parsed));
        EXPECT_EQ(parsed, c.expected) << parsed;
    }
}

TEST(MathShapesTest, ColorRejectsMalformedHexAndLeavesTheOutputAlone) {
    for (const char* text :
         {"FF8000", "#FF80", "#GG0000", "", "#FF8000F", "#FF8000 ", "#12345678A"}) {
        SCOPED_TRACE(text);
        // Starting from a colour that no input spells out makes a partial write show up.
        Color untouched = Color::Magenta();
        EXPECT_FALSE(Color::TryParseHtml(text, untouched));
        EXPECT_EQ(untouched, Color::Magenta());
    }
}

TEST(MathShapesTest, ColorArithmeticAndHtmlRoundTrip) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
    EXPECT_EQ(Color::Red() * Color::Gray(), Color(0.5f, 0, 0, 1));
    // Sums are not clamped, and alpha is added too: 1 + 1 = 2.
    EXPECT_EQ(Color::Red() + Color::Blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::FromBytes(12, 34, 56, 78).ToHtml(), "#0C22384E");
    // Clamping happens only on output: 2 prints as FF, -1 as 00, and 0.5 * 255 = 127.5 rounds up
    // to 80.
    EXPECT_EQ(Color(2, -1, 0.5f).ToHtml(), "#FF0080FF");
}

}  // namespace
}  // namespace engine
