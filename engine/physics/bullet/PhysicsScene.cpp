/*
 * Keeps a Bullet world in step with the engine's colliders and rigidbodies and answers spatial
 * queries from it. Adding an object or marking it dirty only sets flags; Flush later turns them
 * into bodies, and the step and the queries call it first so that they see the current structure.
 * Step finds edits, pushes poses into Bullet, runs it, writes the results back and delivers
 * contact events last. bodies_ owns the bodies, while colliders, rigidbodies and followers_ hold
 * raw pointers that must be cleared when a body goes. The wheel indices are rebuilt on demand from
 * their own dirty flags.
 */
#include "engine/physics/bullet/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BodyBuilder.h"
#include "engine/physics/bullet/BulletConvert.h"
#include "engine/physics/bullet/OverlapQueryCallback.h"
#include "engine/physics/bullet/QueryFilter.h"
#include "engine/physics/bullet/RayQueryCallback.h"
#include "engine/physics/bullet/SphereSweep.h"
#include "engine/physics/bullet/SweepQueryCallback.h"

namespace engine {

namespace {
constexpr float kStepSeconds = 0.02f;
// Keeps a ray's end point finite when the caller passes an infinite distance.
constexpr float kMaxQueryDistance = 100000.0f;
// A kinematic move beyond either limit within one step counts as a jump in SyncIn and gives the
// body no velocity.
constexpr float kKinematicJumpMeters = 5.0f;
constexpr float kKinematicJumpDegrees = 90.0f;

// Contacts average both sides' friction and bounciness.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Compares exactly, with no tolerance, so the smallest edit counts as a change. That works because
// the remembered values are read from the same transform they are later compared with.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Gives 0 for a frozen axis and 1 for a free one; Bullet multiplies motion by these factors.
btVector3 FreeAxes(int constraints, int xBit, int yBit, int zBit) {
    return {(constraints & xBit) ? 0.0f : 1.0f, (constraints & yBit) ? 0.0f : 1.0f,
            (constraints & zBit) ? 0.0f : 1.0f};
}

template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}
}  // namespace

PhysicsScene::PhysicsScene(World& world)
    : world_(world),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      boxPairs_(std::make_unique<TriggerBoxOverlap::CreateFunc>(
          *configuration_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE,
                                                           BOX_SHAPE_PROXYTYPE))),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghostPairs_(std::make_unique<btGhostPairCallback>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get())) {
    // Replaces Bullet's own routine for box against box only; other shape pairs keep the default
    // one. The dispatcher holds a raw pointer, so boxPairs_ has to outlive its use.
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             boxPairs_.get());
    // Both callbacks are globals of Bullet, so they hold for every Bullet world in the process.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // Installed before any body is added, so that no pair gets past the layer filter.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Static bodies' boxes are refreshed when they move, not every step.
    dynamics_->setForceUpdateAllAabbs(false);
}

// Colliders and rigidbodies can outlive the scene, so their pointers into it are cleared first.
// The bodies then leave the Bullet world before they are freed, since that world holds raw
// pointers to them.
PhysicsScene::~PhysicsScene() {
    for (Collider* c : colliders_) {
        c->body_ = nullptr;
        c->attached_ = nullptr;
        c->registered_ = false;
    }
    for (Rigidbody* rb : rigidbodies_) {
        rb->body_ = nullptr;
        rb->registered_ = false;
    }
    for (auto& body : bodies_) dynamics_->removeRigidBody(body->object.get());
    followers_.clear();
    bodies_.clear();
}

// --- membership ---

void PhysicsScene::AddCollider(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.dirty_ = true;
    collider.body_ = nullptr;
    collider.attached_ = nullptr;
    colliders_.push_back(&collider);
    structureDirty_ = true;
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    if (!collider.registered_) return;
    // The exits go out while the collider is still attached, because DeliverSide finds the
    // rigidbody's components through attached_.
    contacts_.Remove(collider);
    collider.registered_ = false;
    EraseValue(colliders_, &collider);
    DetachCollider(collider);
    collider.attached_ = nullptr;
    collider.dirty_ = false;
}

// Cuts the link between a collider and its body. A body of its own is destroyed at once; a shared
// compound only has the slot nulled, so the other children keep their indices and contacts on the
// old shape find no collider.
void PhysicsScene::DetachCollider(Collider& collider) {
    PhysicsBody* body = collider.body_;
    collider.body_ = nullptr;
    if (!body) return;
    if (body->compound) {
        // The compound keeps the shape until its rebuild, but no longer names the collider.
        if (collider.childIndex_ >= 0 &&
            collider.childIndex_ < static_cast<int>(body->colliders.size()))
            body->colliders[collider.childIndex_] = nullptr;
        if (body->rigidbody) body->rigidbody->dirty_ = true;
        structureDirty_ = true;
    } else {
        DestroyBody(body);
    }
}

// Builds nothing yet. The next Flush finds the new owner for colliders on this object and below
// it, moves them over and makes the body.
void PhysicsScene::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.registered_) return;
    rigidbody.registered_ = true;
    rigidbody.dirty_ = true;
    rigidbodies_.push_back(&rigidbody);
    structureDirty_ = true;
}

void PhysicsScene::RemoveRigidbody(Rigidbody& rigidbody) {
    if (!rigidbody.registered_) return;
    if (rigidbody.body_) {
        // Kept so that a rigidbody that is added again carries on at its old speed;
        // RebuildRigidbody picks the values up when there is no body to read from.
        rigidbody.heldVelocity_ = FromBt(rigidbody.body_->object->getLinearVelocity());
        rigidbody.heldAngularVelocity_ = FromBt(rigidbody.body_->object->getAngularVelocity());
    }
    // With the owner dropped and the colliders marked dirty, the next Flush gives them to a
    // rigidbody further up or makes them static.
    DestroyBodiesOf(rigidbody, false);
    rigidbody.registered_ = false;
    rigidbody.dirty_ = false;
    EraseValue(rigidbodies_, &rigidbody);
    structureDirty_ = true;
}

void PhysicsScene::MarkDirty(Rigidbody& rigidbody) {
    if (!rigidbody.registered_) return;
    rigidbody.dirty_ = true;
    structureDirty_ = true;
}

// Frees the solid body and the followers of a rigidbody. keepOwner is true for a rebuild, where
// the same colliders are about to be used again.
void PhysicsScene::DestroyBodiesOf(Rigidbody& rigidbody, bool keepOwner) {
    for (Collider* c : colliders_) {
        if (c->attached_ != &rigidbody) continue;
        c->body_ = nullptr;
        c->dirty_ = true;
        if (!keepOwner) c->attached_ = nullptr;
    }
    // Collected first, because DestroyBody erases from bodies_ and would upset a loop running over
    // it.
    std::vector<PhysicsBody*> owned;
    for (auto& body : bodies_)
        if (body->rigidbody == &rigidbody) owned.push_back(body.get());
    for (PhysicsBody* body : owned) DestroyBody(body);
    rigidbody.body_ = nullptr;
}

// Returns the nearest registered rigidbody, starting at the collider's own object and going up
// through the parents. An unregistered one is passed over, so the search can end at a rigidbody
// higher up.
Rigidbody* PhysicsScene::FindOwner(const Collider& collider) const {
    for (GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // Rigidbody is final: its exact type says it, and costs far less than a cast on
            // every component of every collider's parent chain at each flush.
            const Component& component = *c;
            if (typeid(component) != typeid(Rigidbody)) continue;
            auto* rb = static_cast<Rigidbody*>(c.get());
            if (rb->registered_) return rb;
        }
    }
    return nullptr;
}

// Brings bodies in line with the flags in three passes: owners, then rigidbodies, then static
// colliders. The owner pass has to finish first, since a collider late in the list can still
// change which colliders a rigidbody's compound is made of.
void PhysicsScene::Flush() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    for (Collider* c : colliders_) {
        Rigidbody* owner = FindOwner(*c);
        if (owner != c->attached_) {
            DetachCollider(*c);
            c->attached_ = owner;
            c->dirty_ = true;
        }
        // A compound is rebuilt as a whole, so one dirty collider makes its rigidbody dirty too.
        if (c->dirty_ && owner) owner->dirty_ = true;
    }
    for (Rigidbody* rb : rigidbodies_)
        if (rb->dirty_) RebuildRigidbody(*rb);
    for (Collider* c : colliders_)
        if (c->dirty_ && !c->attached_) RebuildStatic(*c);
    // Detaching may have marked a rigidbody that was already rebuilt; it is clean by now.
    structureDirty_ = false;
}

void PhysicsScene::RebuildStatic(Collider& collider) {
    collider.dirty_ = false;
    if (collider.body_) DestroyBody(collider.body_);
    collider.body_ = nullptr;
    auto body = BodyBuilder::Static(collider);
    // A collider whose shape could not be made stays without a body and is no longer dirty, so the
    // attempt is not repeated at every Flush; CheckColliders marks it again after a relevant edit.
    if (!body) return;
    // Lets CheckStatic tell by one comparison that the collider has not moved.
    body->builtPoseVersion = collider.transform().poseVersion();
    collider.body_ = body.get();
    AddToWorld(std::move(body));
}

// Makes the solid body and its followers anew while motion carries over: velocity, spin and sleep
// come from the old body if there is one, otherwise from the values held while there was none.
void PhysicsScene::RebuildRigidbody(Rigidbody& rigidbody) {
    rigidbody.dirty_ = false;
    btVector3 velocity = ToBt(rigidbody.heldVelocity_);
    btVector3 spin = ToBt(rigidbody.heldAngularVelocity_);
    bool sleeping = false;
    if (rigidbody.body_) {
        velocity = rigidbody.body_->object->getLinearVelocity();
        spin = rigidbody.body_->object->getAngularVelocity();
        sleeping = rigidbody.body_->object->getActivationState() == ISLAND_SLEEPING;
    }
    // Used up here, so that a later rebuild cannot bring back an old speed.
    rigidbody.heldVelocity_ = Vector3::Zero();
    rigidbody.heldAngularVelocity_ = Vector3::Zero();
    DestroyBodiesOf(rigidbody, true);

    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    for (Collider* c : colliders_) {
        if (c->attached_ != &rigidbody) continue;
        c->dirty_ = false;
        (c->isTrigger ? triggers : solids).push_back(c);
    }
    auto solid = BodyBuilder::Solid(rigidbody, solids);
    for (Collider* c : solid->colliders) c->body_ = solid.get();
    PhysicsBody& body = *solid;
    rigidbody.body_ = solid.get();
    // Placeholders unlike ordinary settings, so ApplyProperties sees a change and sets up the new
    // body in full. The kinematic state is recorded as already applied, which keeps it from
    // treating the build as a switch.
    rigidbody.appliedMass_ = -1.0f;
    rigidbody.appliedConstraints_ = -1;
    rigidbody.appliedKinematic_ = rigidbody.isKinematic;
    rigidbody.builtLayer_ = body.layer;
    // Has to come before AddToWorld: InsertObject picks the group from body.dynamic, and Bullet
    // looks at the mass and the gravity flag when a body is added.
    ApplyProperties(rigidbody);
    AddToWorld(std::move(solid));
    btRigidBody& object = *body.object;
    if (!rigidbody.isKinematic) {
        // The factors strip speed along frozen axes, which the old body may have gained before the
        // constraint was set.
        object.setLinearVelocity(velocity * object.getLinearFactor());
        object.setAngularVelocity(spin * object.getAngularFactor());
        if (sleeping) object.setActivationState(ISLAND_SLEEPING);
    }
    Transform& t = rigidbody.transform();
    rigidbody.syncedPosition_ = t.position();
    rigidbody.syncedRotation_ = t.rotation();
    // The rebuild itself raises Bullet's revision count. Recording it here keeps SyncOut from
    // taking that for motion.
    rigidbody.syncedRevision_ = object.getUpdateRevisionInternal();

    // Followers come last because they are placed from the solid body's pose.
    for (Collider* c : triggers) {
        auto follower = BodyBuilder::Follower(rigidbody, *c, object.getWorldTransform());
        if (!follower) continue;
        c->body_ = follower.get();
        AddToWorld(std::move(follower));
    }
}

// Takes ownership. The PhysicsBody stays at its heap address, so pointers that callers took before
// the move remain good. Both wheel indices are told, the ground only for a static body.
void PhysicsScene::AddToWorld(std::unique_ptr<PhysicsBody> body) {
    if (!body->rigidbody) wheelGroundDirty_ = true;
    wheelObstaclesDirty_ = true;
    wheelObstacles_.BodiesChanged();
    InsertObject(*body);
    if (body->trigger && body->rigidbody) followers_.push_back(body.get());
    bodies_.push_back(std::move(body));
}

void PhysicsScene::InsertObject(PhysicsBody& body) {
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (body.trigger) {
        group = btBroadphaseProxy::SensorTrigger;
        // Clears the default bit from the mask. Between two bodies of the scene
        // LayerCollisionFilter decides without these groups; they count against objects that have
        // no PhysicsBody.
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::DefaultFilter;
    } else if (!body.rigidbody) {
        group |= btBroadphaseProxy::StaticFilter;
    } else if (!body.dynamic) {
        group |= btBroadphaseProxy::KinematicFilter;
    }
    btRigidBody& object = *body.object;
    dynamics_->addRigidBody(&object, group, mask);
    // Bullet puts a body without mass to sleep when it is added, so this must follow addRigidBody.
    // It derives no velocity for a sleeping kinematic body, which would then not carry what stands
    // on it.
    if (object.isKinematicObject()) object.forceActivationState(DISABLE_DEACTIVATION);
}

// Takes the body out of the Bullet world and out of followers_ before freeing it. Clearing body_
// on the collider or rigidbody is up to the caller.
void PhysicsScene::DestroyBody(PhysicsBody* body) {
    if (!body->rigidbody) wheelGroundDirty_ = true;
    wheelObstaclesDirty_ = true;
    wheelObstacles_.BodiesChanged();
    dynamics_->removeRigidBody(body->object.get());
    if (body->trigger && body->rigidbody) EraseValue(followers_, body);
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const auto& owned) { return owned.get() == body; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsScene::ReinsertAll() {
    // Removing a body drops its cached pairs, and adding it again makes the broadphase ask the
    // filter afresh.
    for (auto& body : bodies_) dynamics_->removeRigidBody(body->object.get());
    for (auto& body : bodies_) InsertObject(*body);
}

// --- rigidbody properties ---

void PhysicsScene::ApplyProperties(Rigidbody& rb) {
    // Public settings are compared with what was last applied, so a plain assignment to a field
    // takes effect at the next call and an unchanged rigidbody costs four comparisons.
    PhysicsBody* body = rb.body_;
    if (!body) return;
    btRigidBody& object = *body->object;
    bool kinematicChanged = rb.appliedKinematic_ != rb.isKinematic;
    bool massChanged = rb.appliedMass_ != rb.mass;
    bool gravityChanged = rb.appliedGravity_ != rb.useGravity;
    bool constraintsChanged = rb.appliedConstraints_ != rb.constraints;
    if (!kinematicChanged && !massChanged && !gravityChanged && !constraintsChanged) return;
    bool inWorld = object.isInWorld();
    // The broadphase group depends on the kinematic state, so the body leaves the world here and
    // goes back in once its new state is complete.
    if (kinematicChanged && inWorld) dynamics_->removeRigidBody(&object);

    if (kinematicChanged || massChanged || gravityChanged) {
        int flags = object.getCollisionFlags();
        if (rb.isKinematic) {
            object.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            object.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet reads a mass of zero as immovable, so a dynamic body gets at least a tiny
            // one.
            btScalar mass = std::max(rb.mass, 1e-6f);
            btVector3 inertia(0, 0, 0);
            if (body->colliders.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a solid ball of radius 0.5
            else
                body->shape->calculateLocalInertia(mass, inertia);
            object.setMassProps(mass, inertia);
        }
        // The world-space inertia is derived from the local one just set and would otherwise be
        // stale.
        object.updateInertiaTensor();
        body->dynamic = !rb.isKinematic;
        // Bullet stores gravity as a force, mass times acceleration, so this follows setMassProps.
        // The flag keeps the world from putting its own gravity back when the body is added.
        if (rb.useGravity) {
            object.setFlags(object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            object.setGravity(ToBt(gravity_));
        } else {
            object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            object.setGravity(btVector3(0, 0, 0));
        }
    }
    if (kinematicChanged) {
        // Either way round, a switch starts from rest. The interpolation pose is set to the
        // current one so that no velocity is derived from an old pose.
        object.setLinearVelocity(btVector3(0, 0, 0));
        object.setAngularVelocity(btVector3(0, 0, 0));
        object.setInterpolationWorldTransform(object.getWorldTransform());
        if (!rb.isKinematic) {
            object.forceActivationState(ACTIVE_TAG);
            object.activate(true);
        }
    }
    if (constraintsChanged) {
        object.setLinearFactor(
            FreeAxes(rb.constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
        object.setAngularFactor(
            FreeAxes(rb.constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    }
    if (kinematicChanged && inWorld) InsertObject(*body);
    // A sleeping body would not notice its new weight or gravity until something else woke it.
    if (!rb.isKinematic && (massChanged || gravityChanged)) object.activate(true);

    rb.appliedKinematic_ = rb.isKinematic;
    rb.appliedMass_ = rb.mass;
    rb.appliedGravity_ = rb.useGravity;
    rb.appliedConstraints_ = rb.constraints;
}

// Flushes and applies the settings first, so the caller gets the body as it now stands. The
// pointer is good only until the next rebuild; the result is null while the rigidbody has no body.
btRigidBody* PhysicsScene::BodyOf(Rigidbody& rigidbody) {
    Flush();
    if (!rigidbody.body_) return nullptr;
    ApplyProperties(rigidbody);
    return rigidbody.body_->object.get();
}

// Bullet puts a body's origin at its centre of mass. Body pose is transform pose times this
// offset: unrotated at height 2 with a centre of mass 0.5 below, the body sits at 1.5. SyncOut
// applies the inverse.
btTransform PhysicsScene::CenterOfMassOffset(const Rigidbody& rigidbody) {
    return btTransform(btQuaternion::getIdentity(), ToBt(rigidbody.builtCenterOfMass_));
}

void PhysicsScene::Teleport(Rigidbody& rigidbody, Vector3 position, Quaternion rotation) {
    Transform& t = rigidbody.transform();
    // Set before BodyOf, whose Flush may rebuild the body from the transform.
    t.SetPositionAndRotation(position, rotation);
    btRigidBody* object = BodyOf(rigidbody);
    if (!object) return;
    btTransform pose = ToBtPose(t.position(), t.rotation()) * CenterOfMassOffset(rigidbody);
    object->setWorldTransform(pose);
    // With both poses equal, the jump is not turned into velocity.
    object->setInterpolationWorldTransform(pose);
    if (!rigidbody.isKinematic) object->activate(true);
    dynamics_->updateSingleAabb(object);
    wheelObstaclesDirty_ = true;
    // Recording the new pose as synced keeps SyncIn from seeing it as another move, and dropping
    // the pending moves keeps an earlier request from overriding the teleport.
    rigidbody.syncedPosition_ = t.position();
    rigidbody.syncedRotation_ = t.rotation();
    rigidbody.syncedRevision_ = object->getUpdateRevisionInternal();
    rigidbody.pendingMove_ = false;
    rigidbody.pendingRotate_ = false;
}

// --- the step ---

void PhysicsScene::Step(float seconds) {
    Enter(PhysicsProfiler::Section::SceneStep);
    // Settles owners and bodies before CheckColliders compares settings with what was built. The
    // second Flush then rebuilds whatever that check marked.
    Flush();
    CheckColliders();
    Flush();
    for (Rigidbody* rb : rigidbodies_) SyncIn(*rb);
    SyncFollowers(false);
    Enter(PhysicsProfiler::Section::BulletStep);
    // With no substeps allowed, Bullet takes one step of exactly this length and carries no
    // remainder over.
    dynamics_->stepSimulation(seconds, 0);
    Leave(PhysicsProfiler::Section::BulletStep);
    for (Rigidbody* rb : rigidbodies_) SyncOut(*rb);
    // The followers were placed before the step for contact finding. They are placed again from
    // the solved pose, this time with their bounds, so that queries between steps find them.
    SyncFollowers(true);
    contacts_.Collect(*dispatcher_);
    wheelObstaclesDirty_ = true;
    Leave(PhysicsProfiler::Section::SceneStep);
    // Comes last because handlers may move, add or remove objects; by now the transforms hold the
    // results and the manifolds have been read.
    contacts_.Deliver();
}

void PhysicsScene::CheckColliders() {
    // Most colliders are static and stay put, so this pass is mostly waiting for memory: each
    // collider's object and transform are asked for a few colliders ahead of their turn.
    constexpr size_t kAhead = 4;
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        // The collider is fetched 8 places ahead and its object and transform 4 ahead, since
        // reaching those already means reading the collider.
        if (i + 2 * kAhead < count) __builtin_prefetch(colliders_[i + 2 * kAhead]);
        if (i + kAhead < count) {
            const GameObject& ahead = colliders_[i + kAhead]->gameObject();
            __builtin_prefetch(&ahead);
            __builtin_prefetch(&ahead.transform());
        }
        Collider* c = colliders_[i];
        if (c->dirty_) continue;
        // These are plain fields that can change without notice, so they are compared with the
        // values recorded at the build.
        bool edited = c->isTrigger != c->builtTrigger_ || !Same(c->center, c->builtCenter_) ||
                      !c->ShapeIs(c->builtShape_);
        if (c->attached_) {
            // Only a collider with a body of its own is checked here; the layer of a compound is
            // watched by SyncIn.
            bool relayered =
                c->body_ && !c->body_->compound && c->gameObject().layer() != c->builtLayer_;
            if (edited || relayered) {
                c->dirty_ = true;
                c->attached_->dirty_ = true;
                structureDirty_ = true;
            }
            continue;
        }
        if (edited) {
            c->dirty_ = true;
            structureDirty_ = true;
            continue;
        }
        CheckStatic(*c);
    }
}

void PhysicsScene::CheckStatic(Collider& c) {
    const GameObject& owner = c.gameObject();
    const Transform& t = owner.transform();
    int layer = owner.layer();
    // No shape could be made before, so another attempt is worthwhile only after something
    // relevant has changed.
    if (!c.body_) {
        if (layer != c.builtLayer_ || !Same(t.lossyScale(), c.builtScale_)) {
            c.dirty_ = true;
            structureDirty_ = true;
        }
        return;
    }
    if (layer != c.builtLayer_) {
        // A layer change keeps the shape. Taking the body out and in again makes the broadphase
        // ask the filter with the new layer.
        dynamics_->removeRigidBody(c.body_->object.get());
        c.body_->layer = layer;
        c.builtLayer_ = layer;
        InsertObject(*c.body_);
    }
    // The common case, a collider that stays put: its pose version tells, and nothing is
    // derived through the parent chain.
    const uint64_t version = t.poseVersion();
    if (version == c.body_->builtPoseVersion) return;
    c.body_->builtPoseVersion = version;
    // Scale is built into the shape, so it takes a rebuild; a change of position or rotation only
    // moves the body.
    if (!Same(t.lossyScale(), c.builtScale_)) {
        c.dirty_ = true;
        structureDirty_ = true;
        return;
    }
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    // The version can rise without the pose ending up different; the body and the wheel ground are
    // then left alone.
    if (Same(position, c.builtPosition_) && Same(rotation, c.builtRotation_)) return;
    c.builtPosition_ = position;
    c.builtRotation_ = rotation;
    btRigidBody& object = *c.body_->object;
    btTransform pose = ToBtPose(t.TransformPoint(c.center), rotation);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    // Static bounds are not refreshed by the step, so without this the broadphase would look for
    // the body in its old place.
    dynamics_->updateSingleAabb(&object);
    wheelGroundDirty_ = true;
}

void PhysicsScene::SyncIn(Rigidbody& rb) {
    PhysicsBody* body = rb.body_;
    if (!body) return;
    // Goes first because a switch of the kinematic state decides how the pose is applied further
    // down.
    ApplyProperties(rb);
    btRigidBody& object = *body->object;
    if (rb.gameObject().layer() != body->layer) {
        dynamics_->removeRigidBody(&object);
        body->layer = rb.gameObject().layer();
        InsertObject(*body);
    }
    const Transform& t = rb.transform();
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    bool moved = !Same(position, rb.syncedPosition_) || !Same(rotation, rb.syncedRotation_);
    rb.movedThisStep_ = rb.pendingMove_ || rb.pendingRotate_;
    // A pending move replaces only its own half of the pose: with just a position pending, the
    // rotation still comes from the transform.
    Vector3 targetPosition = rb.pendingMove_ ? rb.movePosition_ : position;
    Quaternion targetRotation = rb.pendingRotate_ ? rb.moveRotation_ : rotation;
    rb.pendingMove_ = false;
    rb.pendingRotate_ = false;
    rb.syncedPosition_ = position;
    rb.syncedRotation_ = rotation;
    ApplyDrag(rb, object);
    // Taken after drag and before the solver, for the relative velocity that contact events
    // report.
    rb.velocityBeforeStep_ = FromBt(object.getLinearVelocity());
    // Setting an unchanged pose would wake a resting body and raise its revision for nothing.
    if (!moved && !rb.movedThisStep_) return;

    btTransform target =
        ToBtPose(targetPosition, targetRotation.normalized()) * CenterOfMassOffset(rb);
    if (rb.isKinematic) {
        // Bullet derives the kinematic velocity from the previous pose to this one.
        const btTransform& from = object.getInterpolationWorldTransform();
        bool jump = from.getOrigin().distance(target.getOrigin()) > kKinematicJumpMeters ||
                    from.getRotation().angleShortestPath(target.getRotation()) >
                        kKinematicJumpDegrees * Mathf::Deg2Rad;
        // Leaving the interpolation pose behind is what gives the body its speed: 0.1 m over a
        // 0.02 s step makes 5 m/s. A jump of 6 m would make 300 m/s and fling whatever it touches,
        // so both poses are then set alike.
        object.setWorldTransform(target);
        if (jump) object.setInterpolationWorldTransform(target);
    } else {
        object.setWorldTransform(target);
        object.setInterpolationWorldTransform(target);
        object.activate(true);
    }
    dynamics_->updateSingleAabb(&object);
}

void PhysicsScene::ApplyDrag(const Rigidbody& rb, btRigidBody& object) {
    // Done here rather than by Bullet's damping, whose (1 - d)^dt form cannot hold strong
    // drags in single precision.
    if (rb.isKinematic || !object.isActive()) return;
    // Dividing holds for any strength, as the result shrinks but never changes sign. With a drag
    // of 5 the divisor is 1.1, so a speed of 11 becomes 10.
    if (rb.drag > 0.0f)
        object.setLinearVelocity(object.getLinearVelocity() / (1.0f + rb.drag * kStepSeconds));
    if (rb.angularDrag > 0.0f)
        object.setAngularVelocity(object.getAngularVelocity() /
                                  (1.0f + rb.angularDrag * kStepSeconds));
}

void PhysicsScene::SyncOut(Rigidbody& rb) {
    PhysicsBody* body = rb.body_;
    if (!body) return;
    btRigidBody& object = *body->object;
    // Bullet raises the revision whenever it moves a body, so a resting one is not written back. A
    // kinematic body needs writing only after a requested move; otherwise its transform was the
    // source.
    bool write = rb.isKinematic ? rb.movedThisStep_
                                : object.getUpdateRevisionInternal() != rb.syncedRevision_;
    rb.movedThisStep_ = false;
    if (!write) return;
    btTransform pose = object.getWorldTransform() * CenterOfMassOffset(rb).inverse();
    Transform& t = rb.transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Read back from the transform instead of kept from Bullet: any rounding on the way would look
    // like an outside move to the next SyncIn and wake the body every step.
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    rb.syncedRevision_ = object.getUpdateRevisionInternal();
}

// Places each follower from its owner's body, not from the transform, so it also follows where the
// transform has not been written yet.
void PhysicsScene::SyncFollowers(bool updateBounds) {
    for (PhysicsBody* body : followers_) {
        if (!body->rigidbody->body_) continue;
        btRigidBody& object = *body->object;
        btTransform pose = body->rigidbody->body_->object->getWorldTransform() * body->offset;
        object.setWorldTransform(pose);
        object.setInterpolationWorldTransform(pose);
        if (updateBounds) dynamics_->updateSingleAabb(&object);
    }
}

WheelGroundGrid& PhysicsScene::WheelGround() {
    Flush();
    if (wheelGroundDirty_) {
        wheelGroundDirty_ = false;
        wheelGround_.Build(bodies_);
        wheelObstaclesDirty_ = true;  // the bodies it took in are no obstacles any more
        wheelObstacles_.BodiesChanged();
    }
    return wheelGround_;
}

WheelObstacleIndex& PhysicsScene::WheelObstacles() {
    // Called for its effects: it flushes, and a rebuild of the ground marks the obstacles dirty,
    // which must happen before the flag is tested.
    WheelGround();
    if (wheelObstaclesDirty_) {
        wheelObstaclesDirty_ = false;
        wheelObstacles_.Build(bodies_);
    }
    return wheelObstacles_;
}

// --- settings ---

void PhysicsScene::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    // Bullet's own call passes over sleeping bodies, so each one that uses gravity is set here and
    // woken to react to it.
    for (Rigidbody* rb : rigidbodies_) {
        if (!rb->body_ || rb->isKinematic || !rb->useGravity) continue;
        rb->body_->object->setGravity(ToBt(gravity));
        rb->body_->object->activate(true);
    }
}

void PhysicsScene::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Reinserting every body is costly, so a setting that already holds is left alone.
    if (filter_.Ignored(layerA, layerB) == ignore) return;
    filter_.SetIgnored(layerA, layerB, ignore);
    // Pairs already found were let through by the old matrix: find them all again.
    ReinsertAll();
}

// --- queries ---

QueryFilter PhysicsScene::Filter(int layerMask, QueryTriggerInteraction triggers) const {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                         (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    return filter;
}

RaycastHit PhysicsScene::MakeHit(Collider& collider, const btVector3& point,
                                 const btVector3& normal, float distance) const {
    RaycastHit hit;
    hit.point = FromBt(point);
    // A zero normal cannot be normalized and is passed on as zero.
    hit.normal = normal.fuzzyZero() ? Vector3::Zero() : FromBt(normal.normalized());
    hit.distance = distance;
    hit.collider = &collider;
    hit.rigidbody = collider.attached_;
    // For a collider on a rigidbody the hit names the rigidbody's transform, which may belong to a
    // parent object.
    hit.transform = collider.attached_ ? &collider.attached_->transform() : &collider.transform();
    return hit;
}

bool PhysicsScene::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Flush();
    Vector3 unit = direction.normalized();
    float length = std::min(maxDistance, kMaxQueryDistance);
    // Written as a negation so that a distance that is not a number is rejected along with zero
    // and negative ones.
    if (unit.sqrMagnitude() == 0.0f || !(length > 0.0f)) return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * length);
    RayQueryCallback callback(Filter(layerMask, triggers), nullptr);
    dynamics_->rayTest(from, to, callback);
    const RayQueryCallback::Hit& closest = callback.closest();
    if (!closest.collider) return false;
    // The fraction runs along the shortened segment: 0.2 of a length of 50 is a distance of 10.
    hit = MakeHit(*closest.collider, from.lerp(to, closest.fraction), closest.normal,
                  closest.fraction * length);
    return true;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    Flush();
    std::vector<RaycastHit> out;
    Vector3 unit = direction.normalized();
    float length = std::min(maxDistance, kMaxQueryDistance);
    if (unit.sqrMagnitude() == 0.0f || !(length > 0.0f)) return out;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * length);
    std::vector<RayQueryCallback::Hit> hits;
    RayQueryCallback callback(Filter(layerMask, triggers), &hits);
    dynamics_->rayTest(from, to, callback);
    // Nearest first, with ties settled by id, so the order does not depend on how Bullet walks its
    // tree.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->id() < b.collider->id();
    });
    out.reserve(hits.size());
    for (const auto& h : hits)
        out.push_back(
            MakeHit(*h.collider, from.lerp(to, h.fraction), h.normal, h.fraction * length));
    return out;
}

bool PhysicsScene::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Flush();
    Vector3 unit = direction.normalized();
    float length = std::min(maxDistance, kMaxQueryDistance);
    if (unit.sqrMagnitude() == 0.0f || !(length > 0.0f) || !(radius > 0.0f)) return false;
    const QueryFilter filter = Filter(layerMask, triggers);
    if (!filter.hitTriggers) {
        // Solid colliders only: the wheel indices hold them all, so Bullet's sweep runs on the
        // few bodies near the way instead of walking its broadphase (and the road under it).
        SphereSweep sweep(ToBt(origin), ToBt(origin + unit * length), radius, filter);
        // A sweep that does not fit goes on to Bullet's convex sweep below, as do casts that count
        // triggers.
        if (sweep.fits()) {
            sweep.Against(WheelGround());
            sweep.Against(WheelObstacles());
            if (!sweep.collider()) return false;
            hit = MakeHit(*sweep.collider(), sweep.point(), sweep.normal(),
                          sweep.fraction() * length);
            return true;
        }
    }
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    SweepQueryCallback callback(filter);
    dynamics_->convexSweepTest(&sphere, from, to, callback);
    if (!callback.collider) return false;
    hit = MakeHit(*callback.collider, callback.point, callback.normal,
                  callback.m_closestHitFraction * length);
    return true;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    Flush();
    std::vector<Collider*> found;
    if (!(radius > 0.0f)) return found;
    btSphereShape sphere(radius);
    // Lives only for this call and is never added to the world.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapQueryCallback callback(Filter(layerMask, triggers), query, found);
    dynamics_->contactTest(&query, callback);
    // unique drops only neighbours, so the repeats that a collider with several contact points
    // leaves must first be sorted together. Sorting by id also makes the result repeatable.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

Bounds PhysicsScene::BoundsOf(const Collider& collider) {
    Flush();
    PhysicsBody* body = collider.body_;
    // Without a body the bounds are an empty box at the transform's position.
    if (!body) return Bounds{collider.transform().position(), Vector3::Zero()};
    btVector3 min, max;
    const btTransform& pose = body->object->getWorldTransform();
    if (body->compound) {
        auto* compound = static_cast<btCompoundShape*>(body->shape.get());
        int i = collider.childIndex_;
        // A child's own pose lies within the compound, so the body's pose comes first in the
        // product.
        compound->getChildShape(i)->getAabb(pose * compound->getChildTransform(i), min, max);
    } else {
        body->shape->getAabb(pose, min, max);
    }
    return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

}  // namespace engine
