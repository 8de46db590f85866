#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh: `vertices` and `triangles` (three vertex indices each). An empty mesh
// stands for the unit cube, like a primitive cube's mesh. A non-convex mesh collides only as
// a static collider; below a Rigidbody it is simulated as its convex hull (with a warning).
// A trigger mesh that is not convex only detects convex shapes entering its surface.
class MeshCollider final : public Collider {
  public:
    bool convex = false;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    // Replaces the mesh; use it rather than editing the lists in place, so that the scene
    // sees a change of the same size.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

    ColliderShape shape() const override;

  private:
    int version_ = 0;
};

}  // namespace engine
