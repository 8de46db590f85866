#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

// The sun's view for its shadow map: an orthographic box looking along the sunlight that
// holds a sphere of `radius` metres around a point ahead of the camera. The box moves in
// steps of one shadow-map texel, so that shadow edges keep still while the camera moves.
class SunShadow {
  public:
    static constexpr float kRadius = 40.0f;  // 80 m across
    static constexpr int kMapSize = 2048;
    static constexpr int kSoftwareMapSize = 1024;  // a software rasteriser's

    // The point the map is centred on: ahead of the eye along its level forward direction.
    static Vector3 FocusFor(Vector3 eye, Vector3 forward, float radius = kRadius);
    // World to the map's clip space (x, y, depth all in -1..1 inside the box).
    static Matrix4x4 ViewProjection(Vector3 sunDirection, Vector3 focus, float radius = kRadius,
                                    int mapSize = kMapSize);
    // True when a box (centre, half extents) may cast a shadow into the sphere. Thin slabs
    // lying on the ground (roads, pavements, lawns) cast none worth drawing, and would fill
    // the whole map.
    static bool Reaches(Vector3 focus, float radius, Vector3 center, Vector3 extents);
};

}  // namespace engine
