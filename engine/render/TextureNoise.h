#pragma once

#include <cstdint>

namespace engine {

// Value noise that wraps: positions are in texture space (0..1 across), the lattice has a
// whole number of cells across each axis, so a texture made from it tiles without a seam.
// Everything comes from the seed; the same arguments give the same value on every machine.
class TextureNoise {
  public:
    explicit TextureNoise(uint32_t seed) : seed_(seed) {}

    // A value in [0, 1) for the lattice point (x, y), wrapped into cellsX x cellsY.
    float Lattice(int x, int y, int cellsX, int cellsY) const;
    // Smoothly interpolated lattice values at (u, v), in [0, 1).
    float Value(float u, float v, int cellsX, int cellsY) const;
    // Octaves of Value, each with twice the cells and half the weight; in [0, 1).
    float Fractal(float u, float v, int cellsX, int cellsY, int octaves) const;

    // An integer hash of three numbers (for scattering things over a texture).
    static uint32_t Hash(uint32_t a, uint32_t b, uint32_t c);

  private:
    uint32_t seed_;
};

}  // namespace engine
