#pragma once

namespace engine {

// The built-in shapes a mesh renderer draws (meshes are primitives: no model files).
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace engine
