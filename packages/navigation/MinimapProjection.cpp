#include "packages/navigation/MinimapProjection.h"

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector2;

// A heading of yaw (clockwise seen from above) maps to straight up once the ground offset is
// turned counter-clockwise by the same angle.
Vector2 MinimapProjection::ToMap(engine::Vector3 world) const {
    const Vector2 ground{world.x - centre.x, world.z - centre.y};
    const float radians = yawDegrees * Mathf::Deg2Rad;
    const float c = Mathf::Cos(radians);
    const float s = Mathf::Sin(radians);
    const Vector2 turned{ground.x * c - ground.y * s, ground.x * s + ground.y * c};
    return turned * unitsPerWorldUnit();
}

float MinimapProjection::unitsPerWorldUnit() const {
    return halfHeight > Mathf::Epsilon ? pictureSize.y * 0.5f / halfHeight : 0.0f;
}
