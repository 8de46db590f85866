#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its own transform's units, before scale. The physics scene compares
// it between steps to notice edits and rebuilds the body when it changes.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;
    Vector3 size = Vector3::One();  // box: full edge lengths
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule: end to end, caps included
    int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
    bool convex = false;            // mesh
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    int meshVersion = 0;

    bool operator==(const ColliderShape& other) const {
        return kind == other.kind && size.x == other.size.x && size.y == other.size.y &&
               size.z == other.size.z && radius == other.radius && height == other.height &&
               direction == other.direction && convex == other.convex &&
               vertices == other.vertices && triangles == other.triangles &&
               vertexCount == other.vertexCount && indexCount == other.indexCount &&
               meshVersion == other.meshVersion;
    }
};

}  // namespace engine
