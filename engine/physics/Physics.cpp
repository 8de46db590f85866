/*
 * Fronts the physics scene that each Physics service owns. Instance methods forward to that
 * service's own scene, while the static queries and settings look up the current world's scene on
 * every call. Without a current world, queries find nothing, setters do nothing and getters return
 * fixed defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

Physics::Physics(World& world)
    : WorldService(world), scene_(std::make_unique<PhysicsScene>(world)) {}

// Defined here, where PhysicsScene is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Physics::~Physics() = default;

void Physics::SetProfiler(PhysicsProfiler* profiler) {
    scene_->SetProfiler(profiler);
}

bool Physics::exactWheelGround() const {
    return scene_->exactWheelGround();
}

void Physics::SetExactWheelGround(bool exact) {
    scene_->SetExactWheelGround(exact);
}

// Passes the constant step length, so the simulation advances by 0.02 s per call whatever the
// frame rate.
void Physics::FixedStep() {
    scene_->Step(kFixedStepSeconds);
}

void Physics::SceneReplaced() {
    scene_->SceneReplaced();
}

// Null exactly when there is no current world, which is why the static functions test the result
// before using it.
PhysicsScene* Physics::CurrentScene() {
    World* world = World::Current();
    return world ? &world->Service<Physics>().scene() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene* scene = CurrentScene();
    // Without a scene the && stops early and `hit` keeps whatever the caller had in it.
    return scene && scene->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The full overload needs somewhere to write its hit; this one is thrown away and only the yes
    // or no is kept.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene* scene = CurrentScene();
    if (!scene) return {};
    return scene->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene* scene = CurrentScene();
    return scene &&
           scene->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsScene* scene = CurrentScene();
    if (!scene) return {};
    return scene->OverlapSphere(center, radius, layerMask, triggers);
}

Vector3 Physics::gravity() {
    PhysicsScene* scene = CurrentScene();
    // The fallback is a downward pull along -y, since y is up.
    return scene ? scene->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsScene* scene = CurrentScene()) scene->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsScene* scene = CurrentScene()) scene->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsScene* scene = CurrentScene();
    // With no world, no pair of layers counts as ignored.
    return scene && scene->LayersIgnored(layerA, layerB);
}

bool Physics::queriesHitTriggers() {
    PhysicsScene* scene = CurrentScene();
    // True without a world, matching the documented default for UseGlobal.
    return !scene || scene->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsScene* scene = CurrentScene()) scene->SetQueriesHitTriggers(hit);
}

}  // namespace engine
