#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
struct PhysicsBody;

// A shape in the physics scene. It moves with the nearest enabled Rigidbody on its object or
// a parent, and is static without one. A trigger reports overlaps (OnTrigger*) instead of
// colliding. Disabling it, or deactivating its object, takes it out of the scene at once and
// raises the exit events of every contact it was in; enabling puts it back.
//
// Fields may be changed at run time: the scene notices at the next physics step. A static
// collider follows its transform each step; a collider below a Rigidbody keeps the place it
// had relative to the body when it was last built (re-enable it after moving it there).
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vector3 center;  // in the collider's own space
    // Material. Contacts average the two frictions and the two bouncinesses; a body made of
    // several colliders takes the material of its first.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider moves with; null when static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; a zero box at the position when it is not simulated.
    Bounds bounds() const;
    bool inSimulation() const { return body_ != nullptr; }

    virtual ColliderShape shape() const = 0;
    // Whether shape() would give `built`; the physics scene asks every step, so a class whose
    // shape is a field or two answers without making the whole description.
    virtual bool ShapeIs(const ColliderShape& built) const { return shape() == built; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsScene;
    friend class BodyBuilder;
    friend class ContactTracker;

    PhysicsBody* body_ = nullptr;
    int childIndex_ = 0;  // place in a body made of several colliders
    Rigidbody* attached_ = nullptr;
    bool registered_ = false;
    bool dirty_ = false;
    // As last built, to notice edits.
    ColliderShape builtShape_;
    Vector3 builtCenter_;
    Vector3 builtScale_;
    Vector3 builtPosition_;
    Quaternion builtRotation_;
    bool builtTrigger_ = false;
    int builtLayer_ = 0;
};

}  // namespace engine
