#pragma once

// Private to engine/physics (and to engine code that drives Bullet directly, such as a vehicle
// controller): the Bullet world behind the Physics service.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsProfiler.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/LayerCollisionFilter.h"
#include "engine/physics/bullet/PhysicsBody.h"
#include "engine/physics/bullet/TriggerBoxOverlap.h"
#include "engine/physics/bullet/WheelGroundGrid.h"
#include "engine/physics/bullet/WheelObstacleIndex.h"

namespace engine {

class Collider;
class Rigidbody;
class World;
struct QueryFilter;

// Owns the Bullet world and keeps it in step with the scene's colliders and rigidbodies.
// Membership changes (enable, disable, new or removed rigidbodies, edited shapes) are
// collected and applied in one pass before the next step or query, in registration order, so
// the same scene always builds the same Bullet world.
//
// Bodies' user pointers belong to this scene (they point to PhysicsBody records). Bullet
// groups: solid bodies are in group 1 and see everything; triggers are in the sensor group
// and their mask leaves out group 1, so Bullet's own ray casts (the raycast vehicle's wheels)
// pass through triggers.
class PhysicsScene {
  public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void MarkDirty(Rigidbody& rigidbody);

    void Step(float seconds);
    void SceneReplaced() { contacts_.Clear(); }
    // Applies pending membership changes.
    void Flush();

    // The rigidbody's Bullet body with its fields applied; null when it is not simulated.
    btRigidBody* BodyOf(Rigidbody& rigidbody);
    // Places the body and its transform at once; velocity is kept.
    void Teleport(Rigidbody& rigidbody, Vector3 position, Quaternion rotation);
    // The body's centre-of-mass offset, as a transform from the rigidbody's pose.
    static btTransform CenterOfMassOffset(const Rigidbody& rigidbody);
    Bounds BoundsOf(const Collider& collider);

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersIgnored(int layerA, int layerB) const { return filter_.Ignored(layerA, layerB); }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    btDiscreteDynamicsWorld& dynamicsWorld() { return *dynamics_; }
    // The static ground for wheel rays, brought up to date with the static colliders.
    WheelGroundGrid& WheelGround();
    // The other solid bodies for wheel rays, as the last step (or teleport) left them.
    WheelObstacleIndex& WheelObstacles();

    bool exactWheelGround() const { return exactWheelGround_; }
    void SetExactWheelGround(bool exact) { exactWheelGround_ = exact; }

    PhysicsProfiler* profiler() const { return profiler_; }
    void SetProfiler(PhysicsProfiler* profiler) { profiler_ = profiler; }
    void Enter(PhysicsProfiler::Section section) const {
        if (profiler_) profiler_->Enter(section);
    }
    void Leave(PhysicsProfiler::Section section) const {
        if (profiler_) profiler_->Leave(section);
    }

  private:
    void RebuildStatic(Collider& collider);
    void RebuildRigidbody(Rigidbody& rigidbody);
    void DestroyBodiesOf(Rigidbody& rigidbody, bool keepOwner);
    void DetachCollider(Collider& collider);
    void AddToWorld(std::unique_ptr<PhysicsBody> body);
    void InsertObject(PhysicsBody& body);
    void DestroyBody(PhysicsBody* body);
    void ReinsertAll();
    Rigidbody* FindOwner(const Collider& collider) const;
    void ApplyProperties(Rigidbody& rigidbody);
    void CheckColliders();
    void CheckStatic(Collider& collider);
    void SyncIn(Rigidbody& rigidbody);
    static void ApplyDrag(const Rigidbody& rigidbody, btRigidBody& object);
    void SyncOut(Rigidbody& rigidbody);
    void SyncFollowers(bool updateBounds);
    QueryFilter Filter(int layerMask, QueryTriggerInteraction triggers) const;
    RaycastHit MakeHit(Collider& collider, const btVector3& point, const btVector3& normal,
                       float distance) const;

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<TriggerBoxOverlap::CreateFunc> boxPairs_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btGhostPairCallback> ghostPairs_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    LayerCollisionFilter filter_;
    ContactTracker contacts_;

    std::vector<Collider*> colliders_;                  // registered, in registration order
    std::vector<Rigidbody*> rigidbodies_;               // registered, in registration order
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // in insertion order
    std::vector<PhysicsBody*> followers_;  // the triggers below rigidbodies, in bodies_' order
    bool structureDirty_ = false;
    WheelGroundGrid wheelGround_;
    bool wheelGroundDirty_ = true;  // a static body was added, removed or moved
    WheelObstacleIndex wheelObstacles_;
    bool wheelObstaclesDirty_ = true;  // a body was added, removed or moved
    PhysicsProfiler* profiler_ = nullptr;
    bool exactWheelGround_ = true;  // see docs/PERFORMANCE.md, "Wheel rays and the frame split"
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
};

}  // namespace engine
