#include "engine/core/Transform.h"

#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace engine {

namespace {
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* p = parent();
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * world : world).normalized();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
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
    if (relativeTo == Space::Self)
        localRotation_ = (localRotation_ * q).normalized();
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        localRotation_ = (localRotation_ * q).normalized();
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
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    Transform* parentTransform = parent();
    return parentTransform ? parentTransform->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Transform* parentTransform = parent();
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                      localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    Transform* parentTransform = parent();
    return parentTransform ? parentTransform->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Transform* parentTransform = parent();
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformVector(v) : v;
    return DivideSafe(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* parentTransform = parent();
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

HT_REFLECT(Transform, Component) {}

}  // namespace engine
