#pragma once

// Private to engine/physics: the static ground that wheel rays are tested against exactly.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

// The scene's static solid boxes and triangle meshes (every triangle on its own), sorted into
// square cells on the ground plane so that a wheel ray tests only the few shapes in the cells
// it crosses, each with a closed-form test. Shapes too large for the cells (a town's ground
// slab) sit in a short list that every ray tests. Other static shapes (spheres, capsules,
// hulls) are left to Bullet: bodies taken in here are flagged `wheelGround`.
class WheelGroundGrid {
  public:
    struct Shape {
        btTransform pose = btTransform::getIdentity();  // box
        btVector3 half{0, 0, 0};                        // box; zero for a triangle
        btVector3 a{0, 0, 0}, b{0, 0, 0}, c{0, 0, 0};   // triangle
        btVector3 min{0, 0, 0}, max{0, 0, 0};
        btRigidBody* body = nullptr;
        bool triangle = false;
    };
    struct Hit {
        btRigidBody* body = nullptr;
        btScalar fraction = 1.0f;
        btVector3 normal{0, 1, 0};
    };

    // Takes in the static solid bodies (flagging them) and sorts them into cells.
    void Build(const std::vector<std::unique_ptr<PhysicsBody>>& bodies);
    // The closest ground shape on the segment.
    bool Cast(const btVector3& from, const btVector3& to, Hit& hit);
    // Appends the shapes whose bounds overlap the box from `min` to `max`, each once.
    void Gather(const btVector3& min, const btVector3& max, std::vector<const Shape*>& out);
    size_t shapeCount() const { return shapes_.size(); }

  private:
    void AddBox(btRigidBody& object, const btBoxShape& box);
    void AddMesh(btRigidBody& object, btBvhTriangleMeshShape& mesh);
    void Sort();
    bool CellRange(const btVector3& min, const btVector3& max, int& x0, int& z0, int& x1,
                   int& z1) const;
    void NextMark();
    void Test(uint32_t index, const btVector3& from, const btVector3& to, const btVector3& min,
              const btVector3& max, Hit& hit);

    std::vector<Shape> shapes_;
    std::vector<uint32_t> wide_;       // shapes tested by every ray
    std::vector<uint32_t> cellStart_;  // cell i's shapes are cellShapes_[start[i], start[i+1])
    std::vector<uint32_t> cellShapes_;
    std::vector<uint32_t> seen_;  // per shape: the last cast that tested it
    uint32_t cast_ = 0;
    btScalar originX_ = 0.0f;
    btScalar originZ_ = 0.0f;
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace engine
