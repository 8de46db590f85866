/*
 * Turns colliders and rigidbodies into Bullet objects held by a PhysicsBody. A lone collider, a
 * rigidbody's solid colliders and a trigger riding on a rigidbody each have their own entry point,
 * but share the steps: make the shape with scale baked in, wrap it in an object, then note on the
 * collider what it was built from. Bullet keeps raw pointers to shapes and mesh data, so the
 * PhysicsBody owns them and must outlive their use. Only the rigidbody's solid body has its origin
 * at the centre of mass.
 */
#include "engine/physics/bullet/BodyBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletConvert.h"

namespace engine {

namespace {
// Floor for box half extents and for sphere and capsule radii, so that a zero size or scale still
// gives a shape with some thickness.
constexpr float kMinExtent = 1e-4f;

// Signs are dropped because a mirrored scale such as -2 would otherwise give negative sizes.
Vector3 AbsScale(const Collider& collider) {
    Vector3 s = collider.transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float Largest(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Used when a mesh collider has no vertices. The list is static because MakeMesh holds a reference
// to it.
const std::vector<Vector3>& UnitCubeVertices() {
    static const std::vector<Vector3> vertices = {
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
        {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    return vertices;
}

const std::vector<int>& UnitCubeTriangles() {
    static const std::vector<int> triangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7,
                                               0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2,
                                               0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return triangles;
}
}  // namespace

// The centre is moved by the full transform, scale included, but the pose itself carries no scale;
// MakeShape puts that into the shape.
btTransform BodyBuilder::WorldPoseOf(const Collider& collider) {
    const Transform& t = collider.transform();
    return ToBtPose(t.TransformPoint(collider.center), t.rotation());
}

btTransform BodyBuilder::TransformPoseOf(const Rigidbody& rigidbody) {
    const Transform& t = rigidbody.transform();
    return ToBtPose(t.position(), t.rotation());
}

// `convexOnly` is passed for shapes that move with a rigidbody. Null comes back when a mesh's data
// is rejected, so callers must check before making an object.
std::unique_ptr<btCollisionShape> BodyBuilder::MakeShape(const Collider& collider, bool convexOnly,
                                                         PhysicsBody& into) {
    ColliderShape s = collider.shape();
    Vector3 scale = AbsScale(collider);
    switch (s.kind) {
        case ColliderKind::Box: {
            Vector3 half = Vector3::Scale(s.size, scale) * 0.5f;
            half = Vector3::Max(Vector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)),
                                Vector3::One() * kMinExtent);
            return std::make_unique<btBoxShape>(ToBt(half));
        }
        case ColliderKind::Sphere:
            // A sphere cannot be stretched, so the largest factor counts: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            return std::make_unique<btSphereShape>(
                std::max(std::fabs(s.radius) * Largest(scale), kMinExtent));
        case ColliderKind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; the scale
            // along it affects only the height.
            float across = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, scale[i]);
            float radius = std::max(std::fabs(s.radius) * across, kMinExtent);
            // Bullet's length leaves out the round caps: height 2 with radius 0.5 gives 1. A
            // height below the diameter gives 0, which is a sphere.
            float length = std::max(std::fabs(s.height) * scale[axis] - 2.0f * radius, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
        case ColliderKind::Mesh:
            if (!s.convex && convexOnly)
                Log::Warning("mesh collider on " + collider.gameObject().Path() +
                             " is not convex but moves with a rigidbody: using its convex hull");
            return MakeMesh(collider, scale, s.convex || convexOnly, into);
    }
    return nullptr;
}

std::unique_ptr<btCollisionShape> BodyBuilder::MakeMesh(const Collider& collider, Vector3 scale,
                                                        bool convex, PhysicsBody& into) {
    ColliderShape s = collider.shape();
    bool empty = !s.vertices || s.vertices->empty();
    // The cube replaces vertices and triangles together, since indices are only valid for their
    // own vertex list.
    const std::vector<Vector3>& vertices = empty ? UnitCubeVertices() : *s.vertices;
    const std::vector<int>& triangles = empty ? UnitCubeTriangles() : *s.triangles;
    std::string where = "mesh collider on " + collider.gameObject().Path();
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Log::Error(where + ": the triangle list has " + std::to_string(triangles.size()) +
                   " indices, not a positive multiple of 3");
        return nullptr;
    }
    // Each index is checked before the loops below use it to read the vertex array, which has no
    // bounds check of its own.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size())) {
            Log::Error(where + ": index " + std::to_string(i) + " (" +
                       std::to_string(triangles[i]) + ") is outside the " +
                       std::to_string(vertices.size()) + " vertices");
            return nullptr;
        }
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounding box update, which is then done once after the last point
        // instead of for each one.
        for (const Vector3& v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        mesh->addTriangle(ToBt(Vector3::Scale(vertices[triangles[i]], scale)),
                          ToBt(Vector3::Scale(vertices[triangles[i + 1]], scale)),
                          ToBt(Vector3::Scale(vertices[triangles[i + 2]], scale)));
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape points at this mesh without owning it, so the mesh is kept in the PhysicsBody.
    // Moving the pointer does not change the mesh's address.
    into.meshes.push_back(std::move(mesh));
    return shape;
}

// Serves as a weight for the centre of mass in Solid, so only the ratios between one body's
// colliders matter.
float BodyBuilder::Volume(const Collider& collider) {
    ColliderShape s = collider.shape();
    Vector3 scale = AbsScale(collider);
    switch (s.kind) {
        case ColliderKind::Box: {
            Vector3 size = Vector3::Scale(s.size, scale);
            return std::fabs(size.x * size.y * size.z);
        }
        case ColliderKind::Sphere: {
            float r = s.radius * Largest(scale);
            // The constant is four thirds of pi: a radius of 0.5 gives about 0.52.
            return 4.18879f * r * r * r;
        }
        case ColliderKind::Capsule: {
            float r = s.radius * Largest(scale);
            return 3.14159f * r * r * std::max(s.height * Largest(scale), 2.0f * r);
        }
        case ColliderKind::Mesh:
            return Largest(scale);  // rough: meshes rarely lead a body's centre of mass
    }
    return 0.0f;
}

std::unique_ptr<btRigidBody> BodyBuilder::MakeObject(PhysicsBody& body, const btTransform& pose,
                                                     const Collider* material) {
    // With mass 0 Bullet creates the object as static, and the rigidbody's mass is not applied
    // here. The shape must already be in the body, as its pointer is taken now.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get());
    info.m_startWorldTransform = pose;
    if (material) {
        info.m_friction = std::max(material->friction, 0.0f);
        info.m_restitution = std::clamp(material->bounciness, 0.0f, 1.0f);
    }
    auto object = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet object back to its PhysicsBody, which must therefore stay at the same
    // address.
    object->setUserPointer(&body);
    return object;
}

std::unique_ptr<PhysicsBody> BodyBuilder::Static(Collider& collider) {
    auto body = std::make_unique<PhysicsBody>();
    // A lone collider does not move with a rigidbody, so a concave mesh may keep its real
    // triangles.
    body->shape = MakeShape(collider, false, *body);
    if (!body->shape) return nullptr;
    body->colliders.push_back(&collider);
    body->trigger = collider.isTrigger;
    body->layer = collider.gameObject().layer();
    body->object = MakeObject(*body, WorldPoseOf(collider), &collider);
    // Bullet still finds overlaps with such an object but does not push anything apart.
    if (body->trigger)
        body->object->setCollisionFlags(body->object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    collider.childIndex_ = 0;
    RecordBuilt(collider);
    return body;
}

// Joins the solid colliders into one compound around the centre of mass. Shapes, colliders and
// local poses are added together, and a collider without a shape is left out of all three, so one
// index fits them all.
std::unique_ptr<PhysicsBody> BodyBuilder::Solid(Rigidbody& rigidbody,
                                                const std::vector<Collider*>& solids) {
    auto body = std::make_unique<PhysicsBody>();
    body->rigidbody = &rigidbody;
    body->compound = true;
    body->dynamic = !rigidbody.isKinematic;
    body->layer = rigidbody.gameObject().layer();
    btTransform rbPose = TransformPoseOf(rigidbody);
    btTransform toLocal = rbPose.inverse();

    std::vector<btTransform> local;
    btVector3 weighted(0, 0, 0);
    float totalVolume = 0.0f;
    for (Collider* c : solids) {
        auto shape = MakeShape(*c, true, *body);
        if (!shape) continue;
        local.push_back(toLocal * WorldPoseOf(*c));
        float volume = Volume(*c);
        // Each collider's centre counts by its volume: volumes 1 at x = 0 and 3 at x = 4 put the
        // middle at 12 / 4 = 3.
        weighted += local.back().getOrigin() * volume;
        totalVolume += volume;
        body->parts.push_back(std::move(shape));
        body->colliders.push_back(c);
    }
    Vector3 com = Vector3::Zero();
    // A centre set by the game wins over the computed one; with neither, it stays at the object's
    // origin.
    if (rigidbody.hasCenterOfMass_)
        com = rigidbody.centerOfMass_;
    else if (totalVolume > 0.0f)
        com = FromBt(weighted / totalVolume);
    rigidbody.builtCenterOfMass_ = com;
    // Bullet turns a body about its origin, so the parts move back by the centre of mass here and
    // the body's pose moves forward by it below. The two cancel: with the centre at x = 3, a part
    // at 4 sits at 1 in a body placed at 3.
    btTransform fromCom(btQuaternion::getIdentity(), -ToBt(com));

    if (body->parts.empty()) {
        // A body with no colliders still moves; the filter keeps it out of every pair.
        body->shape = std::make_unique<btSphereShape>(0.05f);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(local.size()));
        for (size_t i = 0; i < local.size(); ++i) {
            compound->addChildShape(fromCom * local[i], body->parts[i].get());
            body->colliders[i]->childIndex_ = static_cast<int>(i);
            RecordBuilt(*body->colliders[i]);
        }
        body->shape = std::move(compound);
    }
    btTransform pose = rbPose * btTransform(btQuaternion::getIdentity(), ToBt(com));
    // A Bullet object has one friction and one bounce, so the first collider with a shape decides
    // for the whole body.
    body->object = MakeObject(*body, pose, body->colliders.empty() ? nullptr : body->colliders[0]);
    return body;
}

// A trigger needs an object of its own because the no-response flag covers a whole object; inside
// the compound it would make the solid parts stop pushing too.
std::unique_ptr<PhysicsBody> BodyBuilder::Follower(Rigidbody& rigidbody, Collider& trigger,
                                                   const btTransform& bodyPose) {
    auto body = std::make_unique<PhysicsBody>();
    body->shape = MakeShape(trigger, true, *body);
    if (!body->shape) return nullptr;
    body->rigidbody = &rigidbody;
    body->trigger = true;
    body->layer = trigger.gameObject().layer();
    body->colliders.push_back(&trigger);
    btTransform pose = WorldPoseOf(trigger);
    // The trigger's pose as seen from `bodyPose`, so multiplying a later pose of that same frame
    // by it places the trigger again.
    body->offset = bodyPose.inverse() * pose;
    body->object = MakeObject(*body, pose, &trigger);
    body->object->setCollisionFlags(body->object->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger.childIndex_ = 0;
    RecordBuilt(trigger);
    return body;
}

// Notes the inputs the collider was built from, as they are at this moment. Friction and
// bounciness are not among them.
void BodyBuilder::RecordBuilt(Collider& collider) {
    const Transform& t = collider.transform();
    collider.builtShape_ = collider.shape();
    collider.builtCenter_ = collider.center;
    collider.builtScale_ = t.lossyScale();
    collider.builtPosition_ = t.position();
    collider.builtRotation_ = t.rotation();
    collider.builtTrigger_ = collider.isTrigger;
    collider.builtLayer_ = collider.gameObject().layer();
}

}  // namespace engine
