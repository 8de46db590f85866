#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine {

// Ground surfaces drawn in code; every one tiles both ways.
//  - Grass: a lawn of mixed greens with lighter and darker blades.
//  - Pavement: square paving slabs, kSlabsAcross a side, each a shade of its own, with joints.
//  - Paving: a plaza's stones laid in a running bond.
//  - Gravel, sand and snow: loose surfaces (sand with wind ripples).
//  - Water: pale ripples meant to be tinted by the material's colour.
//  - Leaves: a pale crown of light and shadowed leaves, for a green material.
class GroundTextures {
  public:
    static constexpr int kSize = 256;
    static constexpr int kSlabsAcross = 4;
    static constexpr int kJointWidth = 2;

    static std::shared_ptr<Texture2D> Grass(uint32_t seed);
    static std::shared_ptr<Texture2D> Pavement(uint32_t seed);
    static std::shared_ptr<Texture2D> Paving(uint32_t seed);
    static std::shared_ptr<Texture2D> Gravel(uint32_t seed);
    static std::shared_ptr<Texture2D> Sand(uint32_t seed);
    static std::shared_ptr<Texture2D> Snow(uint32_t seed);
    static std::shared_ptr<Texture2D> Water(uint32_t seed);
    static std::shared_ptr<Texture2D> Leaves(uint32_t seed);
};

}  // namespace engine
