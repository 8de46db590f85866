/*
 * Draws small square textures for wood, metal and concrete from seeded noise, then adds the
 * sharper details on top. Wood and metal fill their pixels one by one and share Streaks for their
 * stretched noise; concrete starts from a ready-made grain. In all three the painter's marks come
 * after the base, which would otherwise overwrite them, and Finish follows the last mark.
 */
#include "engine/render/PropTextures.h"

#include "engine/render/TextureNoise.h"
#include "engine/render/TexturePainter.h"

namespace engine {

namespace {

// Noise stretched along u: few cells across, many up, as grain and brushing run.
float Streaks(const TextureNoise& noise, int x, int y, int cellsUp) {
    const float u = static_cast<float>(x) / PropTextures::kSize;
    const float v = static_cast<float>(y) / PropTextures::kSize;
    return noise.Fractal(u, v, 2, cellsUp, 3);
}

}  // namespace

std::shared_ptr<Texture2D> PropTextures::Wood(uint32_t seed) {
    auto texture = std::make_shared<Texture2D>(kSize, kSize, Color::Black());
    const TextureNoise grain(seed);
    const int plank = kSize / kPlanks;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // With 128 pixels and 4 planks, plank is 32, so row 40 falls on plank 1.
            const uint32_t which = static_cast<uint32_t>(y / plank);
            // The hash depends on the plank and the seed alone, so a whole plank shares one tone,
            // from 0.9 to 1.098.
            const float tone =
                0.9f + 0.2f * static_cast<float>(TextureNoise::Hash(which, seed, 3) % 100) / 100.0f;
            const float t = Streaks(grain, x, y, 48);
            Color wood = Color::Lerp({0.40f, 0.25f, 0.13f, 1.0f}, {0.66f, 0.46f, 0.27f, 1.0f}, t);
            // Alpha is set after the tone multiply, so every pixel ends opaque.
            texture->SetPixel(x, y, (wood * tone).WithAlpha(1.0f));
        }
    TexturePainter painter(*texture);
    for (int k = 0; k < kPlanks; ++k)
        painter.FillRect(0, k * plank, kSize, 2, {0.18f, 0.11f, 0.06f, 1.0f}, 0.9f);
    painter.Finish();
    return texture;
}

std::shared_ptr<Texture2D> PropTextures::Metal(uint32_t seed) {
    auto texture = std::make_shared<Texture2D>(kSize, kSize, Color::Black());
    const TextureNoise brush(seed);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float level = 0.58f + 0.18f * Streaks(brush, x, y, 64);
            texture->SetPixel(x, y, {level, level * 1.01f, level * 1.04f, 1.0f});
        }
    TexturePainter painter(*texture);
    for (int k = 0; k < 6; ++k) {
        const uint32_t h = TextureNoise::Hash(static_cast<uint32_t>(k), seed, 9);
        // x comes from bits 0 to 6 of the hash and y from bits 8 to 14, so the two share no bits.
        const int x = static_cast<int>(h % kSize), y = static_cast<int>((h >> 8) % kSize);
        // The scratch moves one row every 4 pixels: its last step, 23 across, is 5 rows from the
        // start.
        for (int d = 0; d < 24; ++d)
            painter.Blend(x + d, y + d / 4, {0.9f, 0.9f, 0.92f, 1.0f}, 0.4f);
    }
    painter.Finish();
    return texture;
}

std::shared_ptr<Texture2D> PropTextures::Concrete(uint32_t seed) {
    auto texture = TexturePainter::MakeGrain(kSize, kSize,
                                             {{0.72f, 0.71f, 0.68f, 1.0f},
                                              {0.88f, 0.87f, 0.84f, 1.0f},
                                              8,
                                              5,
                                              {{1200, 1, {0.45f, 0.44f, 0.42f, 1.0f}, 0.5f}}},
                                             seed);
    TexturePainter painter(*texture);
    // The panel joints cross the middle, so the edges, where copies meet, fall inside a panel.
    painter.FillRect(0, kSize / 2, kSize, 2, {0.50f, 0.49f, 0.47f, 1.0f}, 0.8f);
    painter.FillRect(kSize / 2, 0, 2, kSize, {0.50f, 0.49f, 0.47f, 1.0f}, 0.8f);
    painter.Finish();
    return texture;
}

}  // namespace engine
