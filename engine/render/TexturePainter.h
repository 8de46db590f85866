#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureNoise.h"

namespace engine {

// Drawing helpers for textures made in code. Shapes wrap round the edges, so a pattern drawn
// across an edge carries on at the opposite one and the texture still tiles.
class TexturePainter {
  public:
    // Dots of one kind scattered over a picture (see Speckle).
    struct Speckles {
        int count;
        int size;
        Color color;
        float opacity;
    };
    // A loose or rough surface: noise between two colours with speckles over it.
    struct Grain {
        Color low, high;
        int cells;
        int octaves;
        std::vector<Speckles> speckles;
    };

    explicit TexturePainter(Texture2D& texture) : texture_(texture) {}

    // A width x height texture of `grain`, finished.
    static std::shared_ptr<Texture2D> MakeGrain(int width, int height, const Grain& grain,
                                                uint32_t seed);
    // Paints `grain` over the whole picture (each kind of speckle with a seed of its own).
    void FillGrain(const Grain& grain, uint32_t seed);

    int width() const { return texture_.width(); }
    int height() const { return texture_.height(); }

    // Every pixel between `low` and `high` by fractal noise of `cells` across the width (and as
    // many across the height as keeps the cells square).
    void FillNoise(Color low, Color high, int cells, int octaves, uint32_t seed);
    // Mixes `color` over the rectangle (pixels, wrapped) by `opacity`.
    void FillRect(int x, int y, int w, int h, Color color, float opacity = 1.0f);
    // Darkens or lightens the rectangle's pixels by noise (multiplies by 1 +- amount).
    void Mottle(int x, int y, int w, int h, float amount, int cells, uint32_t seed);
    // `count` dots of `size` pixels at places drawn from `seed`, each mixed in by `opacity`.
    void Speckle(int count, int size, Color color, float opacity, uint32_t seed);
    void Blend(int x, int y, Color color, float opacity);
    Color Get(int x, int y) const;
    // Multiplies the whole picture by `color`.
    void Tint(Color color);

    // Marks the pixels changed (call once when done).
    void Finish() { texture_.Apply(); }

  private:
    int WrapX(int x) const;
    int WrapY(int y) const;

    Texture2D& texture_;
};

}  // namespace engine
