/*
 * Paints road surfaces pixel by pixel into new square or strip textures. Road and Crossing begin
 * with the same asphalt ground and then lay translucent rectangles over it, so later calls cover
 * earlier ones and the order of painting matters. The seed passed in drives the grain, and small
 * offsets from it drive the wear of the lines. Asphalt ends with Apply on the texture itself,
 * while the other two end with Finish on the painter they hold.
 */
#include "engine/render/RoadTextures.h"

#include "engine/render/TexturePainter.h"

namespace engine {

namespace {

constexpr Color kLineWhite{0.93f, 0.93f, 0.90f, 1.0f};
constexpr Color kLineYellow{0.96f, 0.78f, 0.22f, 1.0f};

// Paint wears off a little: lines keep most of their colour with the asphalt showing through.
void PaintLine(TexturePainter& painter, int x, int y, int w, int h, Color color, uint32_t seed) {
    painter.FillRect(x, y, w, h, color, 0.92f);
    painter.Mottle(x, y, w, h, 0.06f, 24, seed);
}

}  // namespace

void RoadTextures::PaintAsphalt(Texture2D& texture, uint32_t seed) {
    const int area = texture.width() * texture.height();
    // The first number of each entry follows the area, so the density stays the same at other
    // sizes: 256 x 256 gives 3640, 2730 and 72. Below 900 pixels the last one becomes 0.
    TexturePainter(texture).FillGrain({{0.17f, 0.18f, 0.19f, 1.0f},
                                       {0.30f, 0.31f, 0.33f, 1.0f},
                                       8,
                                       5,
                                       {{area / 18, 1, {0.50f, 0.50f, 0.50f, 1.0f}, 0.5f},
                                        {area / 24, 1, {0.08f, 0.08f, 0.09f, 1.0f}, 0.6f},
                                        {area / 900, 2, {0.12f, 0.12f, 0.13f, 1.0f}, 0.5f}}},
                                      seed);
}

std::shared_ptr<Texture2D> RoadTextures::Asphalt(uint32_t seed, int size) {
    auto texture = std::make_shared<Texture2D>(size, size, Color::Black());
    PaintAsphalt(*texture, seed);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> RoadTextures::Road(uint32_t seed) {
    auto texture = std::make_shared<Texture2D>(kRoadLength, kRoadWidth, Color::Black());
    PaintAsphalt(*texture, seed);
    TexturePainter painter(*texture);
    // Tyres polish the lanes' middles a little.
    for (int side : {-1, 1}) {
        // The lane's middle is halfway between the centre and the edge line: 192 - 56 = 136 and
        // 192 + 56 = 248. The 56-row bands are then rows 108 to 163 and 220 to 275.
        const int lane = kCentreRow + side * kEdgeLineOffset / 2;
        painter.FillRect(0, lane - 28, kRoadLength, 56, {0.34f, 0.35f, 0.37f, 1.0f}, 0.12f);
    }
    // The extra 1 makes the height odd, so the line sits evenly about the centre row: rows 190 to
    // 194. Along u the dash leaves 80 pixels at both ends, which join into a 160 pixel gap when
    // tiled.
    PaintLine(painter, kDashBegin, kCentreRow - kCentreLineHalfWidth, kDashEnd - kDashBegin,
              2 * kCentreLineHalfWidth + 1, kLineYellow, seed + 10);
    for (int side : {-1, 1}) {
        const int row = kCentreRow + side * kEdgeLineOffset;
        // With rows 80 and 304 as middles, the lines cover rows 78 to 81 and 302 to 305.
        PaintLine(painter, 0, row - kEdgeLineHalfWidth, kRoadLength, 2 * kEdgeLineHalfWidth,
                  kLineWhite, seed + 11 + side);
    }
    painter.Finish();
    return texture;
}

std::shared_ptr<Texture2D> RoadTextures::Crossing(uint32_t seed) {
    auto texture = std::make_shared<Texture2D>(kCrossingSize, kCrossingSize, Color::Black());
    PaintAsphalt(*texture, seed);
    TexturePainter painter(*texture);
    const int inner = kCrossingSize - 2 * kZebraDepth;
    const int margin = kZebraStripe / 2;
    // Stripes run only between the corner squares, from 80 to 304. Starting at 88 and stepping by
    // 32 gives seven stripes, the last at 280 to 295, which leaves 8 pixels free at both ends.
    for (int s = kZebraDepth + margin; s + kZebraStripe <= kZebraDepth + inner - margin;
         s += 2 * kZebraStripe) {
        // s grows by 32 a step and the four sides add 0 to 3, so no two stripes share a wear seed.
        const uint32_t wear = seed + 20 + static_cast<uint32_t>(s);
        // The stripes touch the texture's edge and stop 4 pixels short of the full depth: 0 to 75
        // on this side, 308 to 383 on the opposite one.
        PaintLine(painter, s, 0, kZebraStripe, kZebraDepth - 4, kLineWhite, wear);
        PaintLine(painter, s, kCrossingSize - kZebraDepth + 4, kZebraStripe, kZebraDepth - 4,
                  kLineWhite, wear + 1);
        PaintLine(painter, 0, s, kZebraDepth - 4, kZebraStripe, kLineWhite, wear + 2);
        PaintLine(painter, kCrossingSize - kZebraDepth + 4, s, kZebraDepth - 4, kZebraStripe,
                  kLineWhite, wear + 3);
    }
    painter.Finish();
    return texture;
}

}  // namespace engine
