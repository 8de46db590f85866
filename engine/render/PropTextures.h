#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine {

// Surfaces of street furniture drawn in code; each tiles both ways.
//  - Wood: kPlanks planks running along u with grain and dark gaps between them.
//  - Metal: brushed grey steel with a few scratches.
//  - Concrete: cast panels with joints and small pits.
class PropTextures {
  public:
    static constexpr int kSize = 128;
    static constexpr int kPlanks = 4;

    static std::shared_ptr<Texture2D> Wood(uint32_t seed);
    static std::shared_ptr<Texture2D> Metal(uint32_t seed);
    static std::shared_ptr<Texture2D> Concrete(uint32_t seed);
};

}  // namespace engine
