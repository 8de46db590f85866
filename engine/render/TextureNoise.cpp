/*
 * Builds repeatable noise by hashing the corners of a grid and blending between them. Value finds
 * the cell around a point and mixes its four Lattice values, and Fractal sums several such layers,
 * each with a seed of its own. Wrapping the grid coordinates in Lattice is what makes opposite
 * edges meet. Cell counts must be above zero, as they are used as divisors.
 */
#include "engine/render/TextureNoise.h"

#include <cmath>

namespace engine {

namespace {

int Wrap(int value, int period) {
    const int m = value % period;
    // The remainder keeps the sign of `value`: -1 with period 8 gives -1, which becomes 7.
    return m < 0 ? m + period : m;
}

float Smooth(float t) {
    // The slope is zero at both 0 and 1, so neighbouring cells join without a crease; 0.25 gives
    // 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

uint32_t TextureNoise::Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float TextureNoise::Lattice(int x, int y, int cellsX, int cellsY) const {
    const uint32_t h =
        Hash(static_cast<uint32_t>(Wrap(x, cellsX)), static_cast<uint32_t>(Wrap(y, cellsY)), seed_);
    // Keeps the top 24 bits, which a float holds exactly. With all 32, rounding could bring the
    // result up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float TextureNoise::Value(float u, float v, int cellsX, int cellsY) const {
    const float fx = u * static_cast<float>(cellsX), fy = v * static_cast<float>(cellsY);
    const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    const float tx = Smooth(fx - static_cast<float>(x)), ty = Smooth(fy - static_cast<float>(y));
    // In the last cell x + 1 wraps to column 0: with 8 cells, 7 blends towards 0, matching the
    // start of the next tile.
    const float a = Lattice(x, y, cellsX, cellsY), b = Lattice(x + 1, y, cellsX, cellsY);
    const float c = Lattice(x, y + 1, cellsX, cellsY), d = Lattice(x + 1, y + 1, cellsX, cellsY);
    const float bottom = a + (b - a) * tx, top = c + (d - c) * tx;
    return bottom + (top - bottom) * ty;
}

float TextureNoise::Fractal(float u, float v, int cellsX, int cellsY, int octaves) const {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // A separate seed for each octave keeps the layers from repeating the same pattern at half
        // the size.
        const TextureNoise layer(Hash(seed_, static_cast<uint32_t>(octave), 0x5EEDu));
        sum += layer.Value(u, v, cellsX << octave, cellsY << octave) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Divides by the weights used, so three octaves are scaled by 1.75. With no octaves the result
    // is 0 instead of a division by zero.
    return total > 0.0f ? sum / total : 0.0f;
}

}  // namespace engine
