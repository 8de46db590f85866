#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box as a centre and half-size. Contains and Intersects include the faces.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static constexpr Bounds FromCenterSize(Vector3 center, Vector3 size) {
        return {center, size * 0.5f};
    }
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by `amount` on every axis.
    void Expand(float amount) { extents += Vector3::One() * (amount * 0.5f); }
    void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }
    // The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace engine
