#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine {

// Road surfaces drawn in code, at 32 pixels a metre across the road.
//  - Asphalt: plain grainy tarmac (tiles both ways).
//  - Road: a 12 m road seen with its length along u: one period of the dashed yellow centre
//    line (the dash in the period's middle, gaps at both ends) and the solid white lines 3.5 m
//    either side of it in front of the parking strips. Tiled along the length only.
//  - Crossing: a 12 m junction square with a zebra crossing along each of its four sides.
class RoadTextures {
  public:
    static constexpr int kRoadLength = 256;  // pixels along one dash period (u)
    static constexpr int kRoadWidth = 384;   // pixels across the 12 m road (v)
    static constexpr int kCentreRow = kRoadWidth / 2;
    static constexpr int kCentreLineHalfWidth = 2;  // the 0.15 m yellow line: 5 rows
    static constexpr int kEdgeLineOffset = 112;     // 3.5 m from the centre
    static constexpr int kEdgeLineHalfWidth = 2;    // the 0.12 m white lines: 4 rows
    static constexpr int kDashBegin = 80;           // the dash covers [80, 176) along u
    static constexpr int kDashEnd = 176;

    static constexpr int kCrossingSize = 384;  // 12 m a side
    static constexpr int kZebraDepth = 80;     // 2.5 m in from each side
    static constexpr int kZebraStripe = 16;    // 0.5 m stripes with 0.5 m gaps

    static std::shared_ptr<Texture2D> Asphalt(uint32_t seed, int size = 256);
    static std::shared_ptr<Texture2D> Road(uint32_t seed);
    static std::shared_ptr<Texture2D> Crossing(uint32_t seed);

  private:
    static void PaintAsphalt(Texture2D& texture, uint32_t seed);
};

}  // namespace engine
