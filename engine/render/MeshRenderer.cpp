/*
 * Gives each built-in shape a local box and turns it into a world-aligned box under the object's
 * transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(MeshRenderer, Renderer) {
    type.Field("mesh", &MeshRenderer::mesh);
}

Bounds MeshRenderer::LocalBounds(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
        case PrimitiveMesh::Sphere:
            // The second vector holds half-sizes: 0.5 means a shape one unit wide.
            return {Vector3::Zero(), {0.5f, 0.5f, 0.5f}};
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder:
            return {Vector3::Zero(), {0.5f, 1.0f, 0.5f}};
        case PrimitiveMesh::Plane:
            return {Vector3::Zero(), {5.0f, 0.0f, 5.0f}};
        case PrimitiveMesh::Quad:
            return {Vector3::Zero(), {0.5f, 0.5f, 0.0f}};
    }
    return {Vector3::Zero(), Vector3::Zero()};
}

Bounds MeshRenderer::bounds() const {
    const Bounds local = LocalBounds(mesh);
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    // Starts at the transformed centre, so the world origin is not pulled into the box.
    Bounds world{toWorld.MultiplyPoint3x4(local.center), Vector3::Zero()};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner pick the x, y and z signs: corner 5 (binary 101) gives (1, -1,
        // 1).
        const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                           corner & 4 ? 1.0f : -1.0f};
        world.Encapsulate(
            toWorld.MultiplyPoint3x4(local.center + Vector3::Scale(local.extents, sign)));
    }
    return world;
}

}  // namespace engine
