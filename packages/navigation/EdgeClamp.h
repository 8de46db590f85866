#pragma once

#include "engine/math/Vector2.h"

// Keeping a marker's offset from a centre inside a frame while holding its bearing: screen
// edge indicators and minimap markers of far objects both slide along the ray to the border.
class EdgeClamp {
  public:
    static bool IsInsideRectangle(engine::Vector2 offset, engine::Vector2 halfSize);
    // The offset scaled along its own direction onto the rectangle's border; a zero offset
    // points down (the bottom edge), where an object straight behind the viewer belongs.
    static engine::Vector2 ToRectangleEdge(engine::Vector2 offset, engine::Vector2 halfSize);
    static engine::Vector2 ToCircleEdge(engine::Vector2 offset, float radius);
};
