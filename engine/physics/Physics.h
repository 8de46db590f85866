#pragma once

#include <memory>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsProfiler;
class PhysicsScene;

// The world's rigid-body simulation. It runs exactly one 0.02 s step in every engine fixed
// step, after the components' FixedUpdate: kinematic and static colliders take their poses
// from the transforms, the scene steps, dynamic bodies write their poses back, and then the
// trigger and collision events of that step go out, to every component on each collider's
// object and on its rigidbody's object, one per collider pair, ordered by collider ids.
//
// Events need a body on at least one side: two static colliders never meet, and solid
// contacts need a dynamic (not kinematic) body on one side; triggers also meet kinematic and
// static colliders when the other side moves.
//
// The static functions act on the current world (World::Current()). Queries see colliders
// where the last step (or their creation) put them; a query made with no world finds nothing.
class Physics final : public WorldService {
  public:
    static constexpr float kFixedStepSeconds = 0.02f;

    explicit Physics(World& world);
    ~Physics() override;

    void FixedStep() override;
    void SceneReplaced() override;

    PhysicsScene& scene() { return *scene_; }
    // Null (the default) for none; the profiler must outlive its use here.
    void SetProfiler(PhysicsProfiler* profiler);
    // Whether raycast vehicles' wheels meet static boxes and meshes through the exact ground
    // test (see WheelGroundProbe, the default) rather than Bullet's ray test.
    bool exactWheelGround() const;
    void SetExactWheelGround(bool exact);

    // --- queries on the current world ---
    // `direction` need not be unit length; a zero direction hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = ~0,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = ~0,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, int layerMask = ~0,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere; colliders it overlaps at the start are reported at distance 0.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = ~0,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, ordered by component id.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = ~0,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- settings of the current world ---
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

  private:
    static PhysicsScene* CurrentScene();

    std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace engine
