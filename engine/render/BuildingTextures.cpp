/*
 * Paints facade and roof textures in code, from fixed colours and a seed. MakeFacade lays a noisy
 * pale wall, then draws the chosen style over it, calling Window for the glazing. Window paints
 * through its own painter on the same texture, so drawing order decides what shows; MakeFacade
 * calls Finish once everything is drawn.
 */
#include "engine/render/BuildingTextures.h"

#include "engine/render/TextureNoise.h"
#include "engine/render/TexturePainter.h"

namespace engine {

namespace {

constexpr int kSize = BuildingTextures::kFacadeSize;
constexpr Color kFrame{0.30f, 0.30f, 0.32f, 1.0f};
constexpr Color kSill{0.80f, 0.80f, 0.78f, 1.0f};

}  // namespace

// Glass darker at the bottom, sky reflected towards the top, and a light streak across.
void BuildingTextures::Window(Texture2D& texture, int x, int y, int w, int h, uint32_t seed) {
    TexturePainter painter(texture);
    // The frame reaches 3 pixels beyond the glass on each side; the glass rows then cover its
    // middle.
    painter.FillRect(x - 3, y - 3, w + 6, h + 6, kFrame);
    // One remainder in five gives warm, lit glass. The choice depends only on position and seed,
    // so it repeats exactly.
    const uint32_t lit =
        TextureNoise::Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) % 5;
    for (int dy = 0; dy < h; ++dy) {
        const float t = static_cast<float>(dy) / static_cast<float>(h);
        Color glass = Color::Lerp({0.16f, 0.22f, 0.32f, 1.0f}, {0.50f, 0.62f, 0.76f, 1.0f}, t);
        if (lit == 0)
            glass = Color::Lerp({0.55f, 0.48f, 0.30f, 1.0f}, {0.75f, 0.66f, 0.42f, 1.0f}, t);
        painter.FillRect(x, y + dy, w, 1, glass);
    }
    // The streak climbs one pixel for every three across: in a 32 by 68 window it runs from row 22
    // to row 32.
    for (int k = 0; k < w; ++k)
        painter.Blend(x + k, y + h / 3 + k / 3, {0.85f, 0.90f, 0.95f, 1.0f}, 0.22f);
    // Covers rows y - 7 to y - 4, directly below the frame, which starts at y - 3.
    painter.FillRect(x - 5, y - 7, w + 10, 4, kSill);
}

std::shared_ptr<Texture2D> BuildingTextures::MakeFacade(Facade style, uint32_t seed) {
    auto texture = std::make_shared<Texture2D>(kSize, kSize, Color::Black());
    TexturePainter painter(*texture);
    painter.FillNoise({0.86f, 0.86f, 0.85f, 1.0f}, {0.98f, 0.98f, 0.97f, 1.0f}, 8, 4, seed);
    switch (style) {
        case Facade::Flats:
            Window(*texture, kFlatsWindowX, kFlatsWindowY, kFlatsWindowWidth, kFlatsWindowHeight,
                   seed);
            painter.FillRect(kFlatsWindowX + kFlatsWindowWidth / 2 - 1, kFlatsWindowY, 3,
                             kFlatsWindowHeight, kFrame);
            painter.FillRect(0, kSize - 6, kSize, 6, {0.78f, 0.78f, 0.77f, 1.0f});
            break;
        case Facade::Office: {
            painter.FillRect(0, 0, kSize, 30, {0.70f, 0.72f, 0.74f, 1.0f});
            Window(*texture, 4, 34, kSize - 8, 86, seed);
            // Bars every 30 pixels divide the single wide window into panes.
            for (int x = 4; x < kSize; x += 30) painter.FillRect(x, 34, 3, 86, kFrame);
            break;
        }
        case Facade::Brick: {
            const Color mortar{0.94f, 0.93f, 0.90f, 1.0f};
            for (int row = 0; row < kSize / 8; ++row) {
                painter.FillRect(0, row * 8, kSize, 1, mortar, 0.8f);
                // Odd rows start 8 pixels in, half of a 16-pixel brick, which staggers the joints.
                for (int x = (row % 2) * 8; x < kSize; x += 16)
                    painter.FillRect(x, row * 8, 1, 8, mortar, 0.8f);
            }
            // Applied before the windows, so that it marks only the brickwork.
            painter.Mottle(0, 0, kSize, kSize, 0.10f, 32, seed + 1);
            for (int x : {20, 76}) {
                Window(*texture, x, 30, 32, 68, seed + static_cast<uint32_t>(x));
                // The glass ends at row 97 and its frame at row 100, so this lintel sits right on
                // top.
                painter.FillRect(x - 5, 101, 42, 6, {0.72f, 0.70f, 0.66f, 1.0f});
            }
            break;
        }
    }
    painter.Finish();
    return texture;
}

std::shared_ptr<Texture2D> BuildingTextures::Roof(uint32_t seed) {
    // One speckle colour is lighter than both base greys and the other darker, so both stand out.
    return TexturePainter::MakeGrain(kSize, kSize,
                                     {{0.30f, 0.30f, 0.31f, 1.0f},
                                      {0.46f, 0.46f, 0.47f, 1.0f},
                                      8,
                                      4,
                                      {{2500, 1, {0.60f, 0.58f, 0.55f, 1.0f}, 0.5f},
                                       {1500, 1, {0.15f, 0.15f, 0.16f, 1.0f}, 0.5f}}},
                                     seed);
}

}  // namespace engine
