#include "engine/platform/SunShadow.h"

#include <cmath>

#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// The box reaches this far towards the sun, so that tall things behind the view still cast.
constexpr float kDepthReach = 3.0f;
constexpr float kThinSlab = 0.1f;     // half height, metres
constexpr float kOnTheGround = 0.5f;  // metres above the focus, which is at eye height

Quaternion SunRotation(Vector3 sunDirection) {
    const Vector3 dir = sunDirection.normalized();
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    return Quaternion::LookRotation(dir, up);
}

}  // namespace

Vector3 SunShadow::FocusFor(Vector3 eye, Vector3 forward, float radius) {
    Vector3 level{forward.x, 0.0f, forward.z};
    if (level.magnitude() < 1e-4f) return eye;
    return eye + level.normalized() * (radius * 0.5f);
}

Matrix4x4 SunShadow::ViewProjection(Vector3 sunDirection, Vector3 focus, float radius,
                                    int mapSize) {
    const Quaternion rotation = SunRotation(sunDirection);
    // Snap the centre to the texel grid in the sun's own axes.
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    Vector3 local = Quaternion::Inverse(rotation) * focus;
    local.x = std::round(local.x / texel) * texel;
    local.y = std::round(local.y / texel) * texel;
    const Vector3 center = rotation * local;
    const float reach = radius * kDepthReach;
    const Vector3 eye = center - sunDirection.normalized() * reach;
    const Matrix4x4 sunToWorld =
        Matrix4x4::TRS(eye, rotation, Vector3::One()) * Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
    return Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, reach + radius) *
           sunToWorld.Inverse();
}

bool SunShadow::Reaches(Vector3 focus, float radius, Vector3 center, Vector3 extents) {
    if (extents.y < kThinSlab && center.y - extents.y < focus.y + kOnTheGround) return false;
    // Generous: anything whose box comes within the sphere's radius plus its own height of
    // the focus on the ground plane (a tall tower's shadow falls far).
    const float dx = std::fabs(center.x - focus.x) - extents.x;
    const float dz = std::fabs(center.z - focus.z) - extents.z;
    const float reach = radius + (center.y + extents.y - focus.y);
    const float horizontal = std::hypot(std::fmax(dx, 0.0f), std::fmax(dz, 0.0f));
    return horizontal <= std::fmax(reach, radius);
}

}  // namespace engine
