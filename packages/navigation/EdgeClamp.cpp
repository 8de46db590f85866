/*
 * Scales an offset from a frame's centre by a single factor, so its direction holds while its
 * length reaches the border of a rectangle or circle.
 */
#include "packages/navigation/EdgeClamp.h"

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector2;

bool EdgeClamp::IsInsideRectangle(Vector2 offset, Vector2 halfSize) {
    return Mathf::Abs(offset.x) <= halfSize.x && Mathf::Abs(offset.y) <= halfSize.y;
}

Vector2 EdgeClamp::ToRectangleEdge(Vector2 offset, Vector2 halfSize) {
    if (offset.sqrMagnitude() < Mathf::Epsilon) return {0.0f, -halfSize.y};
    float scale = Mathf::Infinity;
    // With halfSize (100, 50), offset (200, 50) gives factors 0.5 and 1; the smaller wins and
    // yields (100, 25) on the side edge. A near-zero component is skipped to avoid dividing by it.
    if (Mathf::Abs(offset.x) > Mathf::Epsilon) scale = halfSize.x / Mathf::Abs(offset.x);
    if (Mathf::Abs(offset.y) > Mathf::Epsilon)
        scale = Mathf::Min(scale, halfSize.y / Mathf::Abs(offset.y));
    return offset * scale;
}

Vector2 EdgeClamp::ToCircleEdge(Vector2 offset, float radius) {
    if (offset.sqrMagnitude() < Mathf::Epsilon) return {0.0f, -radius};
    return offset.normalized() * radius;
}
