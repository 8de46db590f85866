#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// World ground positions (x, z) onto a top-down map picture: `centre` sits in the middle of
// the picture, the picture's height spans twice `halfHeight` world units, and the view is
// turned by `yawDegrees` so that a viewer facing that heading has the top of the map ahead.
// Map offsets are from the picture's centre, in the picture's UI units, y up.
class MinimapProjection {
  public:
    engine::Vector2 centre;  // world x, z
    float yawDegrees = 0.0f;
    float halfHeight = 50.0f;
    engine::Vector2 pictureSize{200.0f, 200.0f};

    engine::Vector2 ToMap(engine::Vector3 world) const;
    engine::Vector2 halfSize() const { return pictureSize * 0.5f; }
    float unitsPerWorldUnit() const;
};
