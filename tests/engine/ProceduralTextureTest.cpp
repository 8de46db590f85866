// The textures drawn in code: the same name always gives the same pixels, surfaces meant to
// repeat show no seam where one copy meets the next, and the painted marks sit where the town
// lays its roads out (lane lines, zebra stripes, windows).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/BuildingTextures.h"
#include "engine/render/GroundTextures.h"
#include "engine/render/ProceduralTextureCatalog.h"
#include "engine/render/RoadTextures.h"
#include "engine/render/TextureLibrary.h"

using namespace engine;

namespace {

// Mean absolute difference of the three colour channels, from 0 for equal colours to 1 for black
// against white. Alpha is left out.
float Difference(Color a, Color b) {
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0f;
}

// How much the picture jumps across its wrap-around edge, against how much it changes across
// a line inside. Both compare small blocks either side of the line, so that single specks
// (grain, gravel) even out and what is left is the broad shading a seam would break.
struct Seam {
    float edge = 0, inside = 0;
};

// With across set, lines are columns and the left and right edges are compared; otherwise lines
// are rows and it is bottom against top. n is the length walked and m the length averaged over,
// which must be at least kRows or step divides by zero.
Seam MeasureSeam(const Texture2D& t, bool across) {
    constexpr int kBlock = 4, kRows = 8;
    const int n = across ? t.width() : t.height(), m = across ? t.height() : t.width();
    auto at = [&](int i, int j) {
        // Only i wraps, since j never leaves the picture. In C++ the remainder keeps its sign, so
        // with n = 256 the index -4 gives -4, then 252 after adding n.
        i = (i % n + n) % n;
        return across ? t.GetPixel(i, j) : t.GetPixel(j, i);
    };
    // Average of 4 x 8 = 32 pixels, starting at i0 and j0.
    auto block = [&](int i0, int j0) {
        Color sum{0, 0, 0, 0};
        for (int j = j0; j < j0 + kRows; ++j)
            for (int i = i0; i < i0 + kBlock; ++i) sum = sum + at(i, j);
        return sum * (1.0f / (kBlock * kRows));
    };
    auto step = [&](int line) {
        float total = 0;
        for (int j = 0; j + kRows <= m; j += kRows)
            total += Difference(block(line - kBlock, j), block(line, j));
        return total / static_cast<float>(m / kRows);
    };
    Seam seam;
    seam.edge = step(0);
    for (int line = 1; line < n; ++line) seam.inside += step(line);
    seam.inside /= static_cast<float>(n - 1);
    return seam;
}

bool IsDark(Color c) {
    return c.grayscale() < 0.4f;
}
bool IsWhite(Color c) {
    return c.r > 0.75f && c.g > 0.75f && c.b > 0.7f;
}
// The blue limit keeps the two paints apart: yellow needs blue below 0.4, white needs it above
// 0.7, so no pixel passes as both.
bool IsYellow(Color c) {
    return c.r > 0.75f && c.g > 0.6f && c.b < 0.4f;
}

TEST(ProceduralTexture, EveryNameGivesTheSamePixelsEachTimeAndIsMadeOnlyWhenAskedFor) {
    // Two libraries, so that equal pixels come from two separate makings and not from one shared
    // texture.
    TextureLibrary first(""), second("");
    ProceduralTextureCatalog::RegisterAll(first);
    ProceduralTextureCatalog::RegisterAll(second);
    for (const std::string& name : ProceduralTextureCatalog::Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(first.Knows(name));
        // This has to come before Find, which makes the texture.
        EXPECT_FALSE(first.IsMade(name));
        std::shared_ptr<Texture2D> a = first.Find(name), b = second.Find(name);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(first.IsMade(name));
        EXPECT_GT(a->width(), 0);
        EXPECT_EQ(a->name, name);
        EXPECT_EQ(a->pixels(), b->pixels());
        // Compares pointers, not pixels: a second Find must hand back the same object.
        EXPECT_EQ(first.Find(name), a) << "made once, then kept";
    }
}

TEST(ProceduralTexture, SeedsChangeThePicture) {
    EXPECT_NE(GroundTextures::Grass(1)->pixels(), GroundTextures::Grass(2)->pixels());
    EXPECT_NE(RoadTextures::Asphalt(1)->pixels(), RoadTextures::Asphalt(2)->pixels());
}

TEST(ProceduralTexture, TiledSurfacesShowNoSeamWhereCopiesMeet) {
    TextureLibrary library("");
    ProceduralTextureCatalog::RegisterAll(library);
    struct Case {
        const char* name;
        bool across, up;  // the directions it is tiled in
    } cases[] = {
        {"tex:asphalt", true, true},       {"tex:road", true, false},
        {"tex:grass", true, true},         {"tex:pavement", true, true},
        {"tex:paving", true, true},        {"tex:gravel", true, true},
        {"tex:sand", true, true},          {"tex:snow", true, true},
        {"tex:water", true, true},         {"tex:leaves", true, true},
        {"tex:wood", true, false},         {"tex:metal", true, true},
        {"tex:concrete", true, true},      {"tex:roof", true, true},
        {"tex:facade_flats", true, false}, {"tex:facade_office", true, false},
        {"tex:facade_brick", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Texture2D> texture = library.Find(c.name);
        ASSERT_TRUE(texture);
        for (bool across : {true, false}) {
            // A direction the surface is not tiled in may end abruptly, as the road does at its
            // two sides, so it is not measured.
            if (across ? !c.across : !c.up) continue;
            const Seam seam = MeasureSeam(*texture, across);
            // The wrap may jump up to twice as much as an average line inside: with an inside step
            // of 0.01 the limit is 0.025. The added 0.005 leaves room for almost flat surfaces,
            // where twice the inside step would be close to zero.
            EXPECT_LE(seam.edge, 2.0f * seam.inside + 0.005f) << (across ? "across" : "up");
        }
    }
}

TEST(ProceduralTexture, RoadHasItsDashedCentreLineAndSolidEdgeLines) {
    const std::shared_ptr<Texture2D> road = RoadTextures::Road(7);
    ASSERT_EQ(road->width(), RoadTextures::kRoadLength);
    ASSERT_EQ(road->height(), RoadTextures::kRoadWidth);
    const int centre = RoadTextures::kCentreRow;
    const int dashMiddle = (RoadTextures::kDashBegin + RoadTextures::kDashEnd) / 2;
    EXPECT_TRUE(IsYellow(road->GetPixel(dashMiddle, centre)));
    // Two pixels into the dash and one row off the centre, which shows that the dash begins where
    // stated and is more than one row thick.
    EXPECT_TRUE(IsYellow(road->GetPixel(RoadTextures::kDashBegin + 2, centre + 1)));
    // The gaps at both ends of the period: a segment starts and ends between dashes.
    for (int x : {4, RoadTextures::kDashBegin - 4, RoadTextures::kDashEnd + 4,
                  RoadTextures::kRoadLength - 4})
        EXPECT_TRUE(IsDark(road->GetPixel(x, centre))) << x;
    for (int side : {-1, 1}) {
        const int row = centre + side * RoadTextures::kEdgeLineOffset;
        // Sampling every 16 pixels over the whole length is what tells a solid line from a dashed
        // one. At each x the asphalt is also checked 56 rows from the centre and 24 rows beyond
        // the edge line.
        for (int x = 0; x < road->width(); x += 16) {
            EXPECT_TRUE(IsWhite(road->GetPixel(x, row))) << x << " " << row;
            EXPECT_TRUE(IsDark(road->GetPixel(x, centre + side * 56))) << "lane " << x;
            EXPECT_TRUE(IsDark(road->GetPixel(x, row + side * 24))) << "parking " << x;
        }
    }
}

TEST(ProceduralTexture, CrossingHasZebraStripesOnEachSideAndPlainAsphaltInside) {
    const std::shared_ptr<Texture2D> crossing = RoadTextures::Crossing(7);
    const int size = RoadTextures::kCrossingSize, depth = RoadTextures::kZebraDepth;
    const int stripe = RoadTextures::kZebraStripe;
    // The first point lies about one stripe past the corner, and gap is one stripe width further
    // along, so paint and asphalt have to alternate at that width.
    const int first = depth + stripe / 2 + stripe / 2, gap = first + stripe;  // stripe, gap
    const int band = depth / 2;
    // The same point taken on all four sides: bottom, top, left and right, each halfway into its
    // band.
    for (auto [x, y] : {std::pair{first, band}, std::pair{first, size - band},
                        std::pair{band, first}, std::pair{size - band, first}}) {
        EXPECT_TRUE(IsWhite(crossing->GetPixel(x, y))) << x << "," << y;
    }
    // Besides the gaps, this takes the middle of the crossing and the corner at (band, band),
    // where two bands would overlap and must stay unpainted.
    for (auto [x, y] : {std::pair{gap, band}, std::pair{band, gap}, std::pair{size / 2, size / 2},
                        std::pair{band, band}})
        EXPECT_TRUE(IsDark(crossing->GetPixel(x, y))) << x << "," << y;
}

TEST(ProceduralTexture, FacadeWindowsAreDarkerThanTheWallsAndPavementJointsShow) {
    const auto flats = BuildingTextures::MakeFacade(BuildingTextures::Facade::Flats, 3);
    const Color wall = flats->GetPixel(8, 8);
    const Color glass =
        flats->GetPixel(BuildingTextures::kFlatsWindowX + 8,
                        BuildingTextures::kFlatsWindowY + BuildingTextures::kFlatsWindowHeight / 4);
    EXPECT_GT(wall.grayscale(), 0.8f) << "pale walls, for the material's colour to paint";
    // Brightness alone could be a shadow, so the glass must be at least 0.3 darker than the wall
    // and also bluer than it is red.
    EXPECT_LT(glass.grayscale(), wall.grayscale() - 0.3f);
    EXPECT_GT(glass.b, glass.r);

    const auto pavement = GroundTextures::Pavement(3);
    const int slab = GroundTextures::kSize / GroundTextures::kSlabsAcross;
    // Both points share the row y = slab and lie half a slab apart in x, so the joint is what has
    // to make the difference.
    EXPECT_LT(pavement->GetPixel(slab / 2, slab).grayscale(),
              pavement->GetPixel(slab, slab).grayscale() - 0.12f)
        << "a joint, against a slab's middle";
}

}  // namespace
