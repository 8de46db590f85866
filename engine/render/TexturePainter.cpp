/*
 * Paints procedural patterns into the pixels of a texture that the painter only refers to, so the
 * texture must outlive it. Blend does the mixing for rectangles and, through them, for speckles,
 * while noise fills, mottling and tinting write pixels directly. MakeGrain shows the whole order
 * of calls: create the texture, paint, then Finish to apply the pixels.
 */
#include "engine/render/TexturePainter.h"

#include <algorithm>

namespace engine {

// The C++ remainder takes the sign of x, so a negative one is moved up by a width: at width 64, -1
// stays -1 and then becomes 63. The width must not be zero.
int TexturePainter::WrapX(int x) const {
    const int m = x % width();
    return m < 0 ? m + width() : m;
}

int TexturePainter::WrapY(int y) const {
    const int m = y % height();
    return m < 0 ? m + height() : m;
}

Color TexturePainter::Get(int x, int y) const {
    return texture_.GetPixel(WrapX(x), WrapY(y));
}

void TexturePainter::Blend(int x, int y, Color color, float opacity) {
    const int px = WrapX(x), py = WrapY(y);
    const Color under = texture_.GetPixel(px, py);
    Color mixed = Color::Lerp(under, color, std::clamp(opacity, 0.0f, 1.0f));
    // Alpha is not interpolated like the colour: half-opaque paint at opacity 0.5 over a pixel of
    // alpha 1 keeps 1, where the Lerp would give 0.75.
    mixed.a = std::max(under.a, color.a * opacity);
    texture_.SetPixel(px, py, mixed);
}

void TexturePainter::FillNoise(Color low, Color high, int cells, int octaves, uint32_t seed) {
    const TextureNoise noise(seed);
    const int cellsX = std::max(cells, 1);
    // Keeps cells square: 8 cells across a 256x128 texture give 8 * 128 / 256 = 4 down. The outer
    // max keeps at least one row on very flat textures.
    const int cellsY = std::max(1, cellsX * height() / std::max(width(), 1));
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const float u = static_cast<float>(x) / width(), v = static_cast<float>(y) / height();
            texture_.SetPixel(x, y,
                              Color::Lerp(low, high, noise.Fractal(u, v, cellsX, cellsY, octaves)));
        }
}

void TexturePainter::FillRect(int x, int y, int w, int h, Color color, float opacity) {
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) Blend(x + dx, y + dy, color, opacity);
}

void TexturePainter::Mottle(int x, int y, int w, int h, float amount, int cells, uint32_t seed) {
    const TextureNoise noise(seed);
    const int cellsX = std::max(cells, 1);
    const int cellsY = std::max(1, cellsX * height() / std::max(width(), 1));
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const int px = WrapX(x + dx), py = WrapY(y + dy);
            const float u = static_cast<float>(px) / width(), v = static_cast<float>(py) / height();
            // Noise of 0.5 leaves the pixel as it is; 0.75 with an amount of 0.2 gives 1 + 0.2 *
            // 0.5 = 1.1.
            const float factor =
                1.0f + amount * (2.0f * noise.Fractal(u, v, cellsX, cellsY, 3) - 1.0f);
            const Color c = texture_.GetPixel(px, py);
            texture_.SetPixel(px, py, {c.r * factor, c.g * factor, c.b * factor, c.a});
        }
}

void TexturePainter::Speckle(int count, int size, Color color, float opacity, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const uint32_t h = TextureNoise::Hash(static_cast<uint32_t>(i), seed, 0xD075u);
        const int x = static_cast<int>(h % static_cast<uint32_t>(width()));
        const int y = static_cast<int>((h >> 16) % static_cast<uint32_t>(height()));
        // One byte of the hash over 510 adds 0 to 0.5, so dots vary between half and full
        // `opacity`.
        const float strength = opacity * (0.5f + static_cast<float>((h >> 8) & 0xFF) / 510.0f);
        FillRect(x, y, size, size, color, strength);
    }
}

std::shared_ptr<Texture2D> TexturePainter::MakeGrain(int width, int height, const Grain& grain,
                                                     uint32_t seed) {
    auto texture = std::make_shared<Texture2D>(width, height, Color::Black());
    TexturePainter painter(*texture);
    painter.FillGrain(grain, seed);
    painter.Finish();
    return texture;
}

void TexturePainter::FillGrain(const Grain& grain, uint32_t seed) {
    FillNoise(grain.low, grain.high, grain.cells, grain.octaves, seed);
    // With seed 7 the noise uses 7, the first kind of speckle 8 and the next 9, so reordering the
    // list changes where the dots fall.
    uint32_t next = seed;
    for (const Speckles& s : grain.speckles) Speckle(s.count, s.size, s.color, s.opacity, ++next);
}

void TexturePainter::Tint(Color color) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) texture_.SetPixel(x, y, texture_.GetPixel(x, y) * color);
}

}  // namespace engine
