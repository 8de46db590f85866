/*
 * Paints ground surfaces pixel by pixel into new textures that repeat without a seam. Grass,
 * Gravel, Snow and Leaves hand a recipe of colours and marks to TexturePainter::MakeGrain.
 * Pavement and Paving lay noise, stones, joints and speckles over a blank texture, where later
 * layers cover earlier ones, while Sand and Water compute each pixel from noise. Layers take the
 * seed with small offsets, so that they do not repeat each other's pattern.
 */
#include "engine/render/GroundTextures.h"

#include <cmath>
#include <numbers>

#include "engine/render/TextureNoise.h"
#include "engine/render/TexturePainter.h"

namespace engine {

namespace {

// Makes a new texture on each call, so callers can paint on it without touching another surface.
std::shared_ptr<Texture2D> Blank() {
    return std::make_shared<Texture2D>(GroundTextures::kSize, GroundTextures::kSize,
                                       Color::Black());
}

// Brightness factor for one stone, hashed from its indices. The low 16 bits become 0 to 1, then 1
// plus or minus half the spread: a spread of 0.12 gives 0.94 to 1.06.
float Shade(uint32_t seed, int i, int j, float spread) {
    const uint32_t h = TextureNoise::Hash(static_cast<uint32_t>(i), static_cast<uint32_t>(j), seed);
    return 1.0f + spread * (static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f);
}

}  // namespace

std::shared_ptr<Texture2D> GroundTextures::Grass(uint32_t seed) {
    return TexturePainter::MakeGrain(kSize, kSize,
                                     {{0.20f, 0.40f, 0.13f, 1.0f},
                                      {0.40f, 0.64f, 0.24f, 1.0f},
                                      6,
                                      5,
                                      {{9000, 1, {0.12f, 0.30f, 0.08f, 1.0f}, 0.55f},
                                       {5000, 1, {0.55f, 0.74f, 0.32f, 1.0f}, 0.45f},
                                       {300, 2, {0.62f, 0.66f, 0.30f, 1.0f}, 0.35f}}},
                                     seed);
}

std::shared_ptr<Texture2D> GroundTextures::Pavement(uint32_t seed) {
    auto texture = Blank();
    TexturePainter painter(*texture);
    painter.FillNoise({0.64f, 0.63f, 0.60f, 1.0f}, {0.78f, 0.77f, 0.74f, 1.0f}, 16, 4, seed);
    // Joints run through the texture's middle, not along its edges: the edges cross slabs,
    // where a seam would show.
    const int slab = kSize / kSlabsAcross, half = slab / 2;
    for (int j = 0; j < kSlabsAcross; ++j)
        for (int i = 0; i < kSlabsAcross; ++i) {
            // One factor for all three channels varies the brightness and leaves the hue alone.
            const float s = Shade(seed, i, j, 0.12f);
            // With 64-pixel slabs the starts are 32, 96, 160 and 224. The last slab runs to 288,
            // past the edge at 256, so tiling depends on FillRect carrying the overhang round to
            // the other side.
            painter.FillRect(half + i * slab, half + j * slab, slab, slab,
                             Color{0.72f * s, 0.72f * s, 0.70f * s, 1.0f}, 0.25f);
        }
    painter.Speckle(4000, 1, {0.45f, 0.45f, 0.44f, 1.0f}, 0.35f, seed + 1);
    const Color joint{0.42f, 0.41f, 0.39f, 1.0f};
    for (int k = 0; k < kSlabsAcross; ++k) {
        // The joints lie on the slab starts and come after slabs and speckles, so neither is
        // painted over them.
        painter.FillRect(half + k * slab, 0, kJointWidth, kSize, joint, 0.75f);
        painter.FillRect(0, half + k * slab, kSize, kJointWidth, joint, 0.75f);
    }
    painter.Finish();
    return texture;
}

std::shared_ptr<Texture2D> GroundTextures::Paving(uint32_t seed) {
    auto texture = Blank();
    TexturePainter painter(*texture);
    painter.FillNoise({0.70f, 0.64f, 0.55f, 1.0f}, {0.86f, 0.80f, 0.70f, 1.0f}, 12, 4, seed);
    // Both must divide kSize, and the number of rows must be even: with 8 rows, the shifted row 7
    // meets the unshifted row 0 when the texture repeats, which keeps the bond going.
    constexpr int kStoneLength = 64, kStoneHeight = 32;
    // Rows and joints sit between the edges, as the pavement's do.
    for (int row = 0; row < kSize / kStoneHeight; ++row) {
        const int y = kStoneHeight / 2 + row * kStoneHeight;
        // Even rows begin at 16 and odd rows at 48, half a stone apart, so the upright joints of
        // neighbouring rows do not line up.
        const int shift = kStoneLength / 4 + (row % 2) * kStoneLength / 2;
        for (int k = 0; k < kSize / kStoneLength; ++k) {
            const float s = Shade(seed + 7, k, row, 0.18f);
            painter.FillRect(shift + k * kStoneLength, y, kStoneLength, kStoneHeight,
                             Color{0.80f, 0.73f, 0.62f, 1.0f} * s, 0.35f);
            painter.FillRect(shift + k * kStoneLength, y, 2, kStoneHeight,
                             {0.45f, 0.41f, 0.36f, 1.0f}, 0.85f);
        }
        // Drawn after the row's stones, across the full width, so that they do not cover it.
        painter.FillRect(0, y, kSize, 2, {0.45f, 0.41f, 0.36f, 1.0f}, 0.85f);
    }
    painter.Speckle(2500, 1, {0.55f, 0.50f, 0.44f, 1.0f}, 0.3f, seed + 1);
    painter.Finish();
    return texture;
}

std::shared_ptr<Texture2D> GroundTextures::Gravel(uint32_t seed) {
    return TexturePainter::MakeGrain(kSize, kSize,
                                     {{0.62f, 0.55f, 0.44f, 1.0f},
                                      {0.80f, 0.73f, 0.60f, 1.0f},
                                      16,
                                      4,
                                      {{6000, 2, {0.52f, 0.47f, 0.40f, 1.0f}, 0.5f},
                                       {4000, 1, {0.90f, 0.86f, 0.78f, 1.0f}, 0.5f}}},
                                     seed);
}

// Ripples run across v a whole number of times, bent by noise that wraps too.
std::shared_ptr<Texture2D> GroundTextures::Sand(uint32_t seed) {
    auto texture = Blank();
    const TextureNoise bend(seed);
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    const Color low{0.80f, 0.68f, 0.46f, 1.0f}, high{0.93f, 0.84f, 0.62f, 1.0f};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Both stop short of 1 (255/256 at the last pixel), so the first column is not
            // repeated at the far edge.
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // Ten whole ripples make the sine match at both edges; 10.5 would leave a jump of half
            // a ripple. The noise shifts them sideways: a value of 0.5 moves the wave by 0.4 of a
            // ripple.
            const float wave = std::sin(kTwoPi * (10.0f * v + 0.8f * bend.Fractal(u, v, 3, 3, 3)));
            const float grain = bend.Fractal(u, v, 32, 32, 2);
            // With grain at 0.5 the blend runs from 0.35 in a trough to 0.85 on a crest.
            texture->SetPixel(x, y, Color::Lerp(low, high, 0.45f + 0.25f * wave + 0.3f * grain));
        }
    // Paints into the same texture, so it must come before Apply.
    TexturePainter(*texture).Speckle(3000, 1, {0.70f, 0.58f, 0.40f, 1.0f}, 0.4f, seed + 1);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> GroundTextures::Snow(uint32_t seed) {
    return TexturePainter::MakeGrain(
        kSize, kSize,
        {{0.84f, 0.88f, 0.95f, 1.0f},
         {0.98f, 0.99f, 1.0f, 1.0f},
         6,
         5,
         {{1500, 1, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8f}, {800, 1, {0.75f, 0.80f, 0.90f, 1.0f}, 0.4f}}},
        seed);
}

// Half the usual size: 128 pixels a side.
std::shared_ptr<Texture2D> GroundTextures::Leaves(uint32_t seed) {
    return TexturePainter::MakeGrain(kSize / 2, kSize / 2,
                                     {{0.62f, 0.66f, 0.60f, 1.0f},
                                      {0.95f, 1.0f, 0.92f, 1.0f},
                                      4,
                                      4,
                                      {{1800, 2, {0.40f, 0.45f, 0.38f, 1.0f}, 0.6f},
                                       {1200, 2, {1.0f, 1.0f, 0.90f, 1.0f}, 0.5f}}},
                                     seed);
}

// Bright ridges where the noise crosses its middle, like light caught on small waves.
std::shared_ptr<Texture2D> GroundTextures::Water(uint32_t seed) {
    auto texture = Blank();
    const TextureNoise noise(seed);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // Noise of 0.5 gives 1, the top of a ridge; 0.25 and 0.75 both give 0.5.
            const float ridge = 1.0f - std::abs(2.0f * noise.Fractal(u, v, 4, 4, 3) - 1.0f);
            // The power thins the ridges to lines: 0.9 falls to about 0.53, and 0.5 to under 0.02.
            const float shine = std::pow(ridge, 6.0f);
            const float depth = 0.80f + 0.12f * noise.Fractal(u, v, 2, 2, 2);
            const float level = depth + 0.25f * shine;
            texture->SetPixel(x, y, {level * 0.96f, level * 0.98f, level, 1.0f});
        }
    texture->Apply();
    return texture;
}

}  // namespace engine
