/*
 * Keeps an object's local pose and derives its world pose lazily. A local setter that changes
 * something calls MarkDirty, which flags the whole subtree; the next world read goes through
 * Refresh and Recompute, which bring the parents up to date first. World setters convert their
 * argument into the parent's frame and then use the local setters, so the local values are the
 * only source of truth. Points and vectors take the cached world values where these are exact and
 * otherwise walk up the parent chain one step at a time.
 */
#include "engine/core/Transform.h"

#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace engine {

namespace {
// An axis with zero scale has no inverse, so it yields 0 instead of infinity or NaN: (6, 4, 2)
// divided by (2, 0, 1) gives (3, 0, 2).
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// Exact comparisons: a write of the very same value leaves the cache (and readers) alone.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool Uniform(const Vector3& s) {
    return s.x == s.y && s.y == s.z;
}
bool NoZero(const Vector3& s) {
    return s.x != 0.0f && s.y != 0.0f && s.z != 0.0f;
}
// w is left out because a unit quaternion with a zero vector part has a w of 1 or -1, and both
// mean no rotation.
bool IsIdentity(const Quaternion& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}
}  // namespace

void Transform::SetLocalPosition(const Vector3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty();
}

// Stores q as given, so a caller with a product of rotations normalizes it first; otherwise
// rounding error would grow with each turn. A q and its negation count as different here, which
// costs one extra recompute.
void Transform::AssignLocalRotation(const Quaternion& q) {
    if (Same(q, localRotation_)) return;
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
}

// The early return relies on the rule that nothing below a dirty transform is clean, so repeated
// writes between two reads cost one walk of the subtree. poseVersion_ therefore steps once per
// change from clean to dirty, not once per write.
void Transform::MarkDirty() {
    if (dirty_) return;  // so are all its descendants
    dirty_ = true;
    // Kept apart from dirty_, since Recompute brings back the pose but leaves the matrix to
    // localToWorldMatrix.
    matrixDirty_ = true;
    ++poseVersion_;
    for (GameObject* child : gameObject().children_.items()) child->transform().MarkDirty();
}

void Transform::Recompute() const {
    const Transform* p = parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
        exactMap_ = true;
    } else {
        // The parent has to be clean before its cached fields are read directly below, and before
        // this transform may be marked clean.
        p->Refresh();
        worldRotation_ = p->worldRotation_ * localRotation_;
        lossyScale_ = Vector3::Scale(p->lossyScale_, localScale_);
        worldPosition_ = p->TransformPoint(localPosition_);
        // One rotation and one scale cannot express a shear. With a parent scale of (2, 1, 1) and
        // a child turned 90 degrees about z, the child's point (1, 0, 0) becomes (0, 1, 0) and
        // stays so under the parent, but scaling first with the lossy scale would give (0, 2, 0).
        exactMap_ = p->exactMap_ && NoZero(p->lossyScale_) &&
                    (Uniform(p->lossyScale_) || IsIdentity(localRotation_));
    }
    dirty_ = false;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* p = parent();
    AssignLocalRotation((p ? Quaternion::Inverse(p->rotation()) * world : world).normalized());
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return lossyScale_;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, keepWorldPose);
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = gameObject().FindChild(path);
    return o && o != &gameObject() ? &o->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    return gameObject().SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    gameObject().SetSiblingIndex(index);
}

int Transform::childCountOfParent() const {
    Transform* p = parent();
    return p ? p->childCount() : static_cast<int>(world().roots().size());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    Vector3 move = relativeTo == Space::Self ? TransformDirection(delta) : delta;
    SetPosition(position() + move);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Quaternion products apply the right factor first: a turn on the right happens in the
    // object's own axes, one on the left in world axes.
    if (relativeTo == Space::Self)
        AssignLocalRotation((localRotation_ * q).normalized());
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        AssignLocalRotation((localRotation_ * q).normalized());
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    if (cachedMapExact()) return worldRotation_ * Vector3::Scale(lossyScale_, p) + worldPosition_;
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    Transform* parentTransform = parent();
    return parentTransform ? parentTransform->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    if (cachedMapExact())
        return DivideSafe(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), lossyScale_);
    // Undoes the steps of TransformPoint from the outside in: ancestors first, then this position,
    // rotation and scale.
    Transform* parentTransform = parent();
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                      localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    if (cachedMapExact()) return worldRotation_ * Vector3::Scale(lossyScale_, v);
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    Transform* parentTransform = parent();
    return parentTransform ? parentTransform->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    if (cachedMapExact()) return DivideSafe(Quaternion::Inverse(worldRotation_) * v, lossyScale_);
    Transform* parentTransform = parent();
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformVector(v) : v;
    return DivideSafe(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Refresh();
    if (!matrixDirty_) return localToWorld_;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* parentTransform = parent();
    localToWorld_ = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
    matrixDirty_ = false;
    return localToWorld_;
}

HT_REFLECT(Transform, Component) {}

}  // namespace engine
