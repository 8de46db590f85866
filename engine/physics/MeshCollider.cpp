/*
 * Describes a mesh to the physics scene by pointing at the collider's own lists.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/reflection/Reflect.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Swapping 8 vertices for 8 others leaves the list addresses and counts equal; only the
    // version shows the change.
    ++version_;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Mesh;
    s.convex = convex;
    // These point into this collider, so the description must not outlive it.
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.vertexCount = vertices.size();
    s.indexCount = triangles.size();
    s.meshVersion = version_;
    return s;
}

HT_REFLECT(MeshCollider, Collider) {
    type.Field("convex", &MeshCollider::convex);
    type.Field("vertices", &MeshCollider::vertices);
    type.Field("triangles", &MeshCollider::triangles);
}

}  // namespace engine
