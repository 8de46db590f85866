#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Space.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale of an object, relative to its parent. World values are
// derived from the parent chain when first asked and kept until a local value of this
// transform or of an ancestor changes, or the object moves in the hierarchy.
class Transform final : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { AssignLocalRotation(q.normalized()); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { AssignLocalRotation(Quaternion::Euler(e)); }

    // Grows whenever the world pose may have changed since it was last read (this object's
    // local values, an ancestor's, or its parent), so a reader that keeps the number it saw
    // learns cheaply whether the object moved. Reading it brings the cached pose up to date.
    uint64_t poseVersion() const {
        Refresh();
        return poseVersion_;
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Transform* parent() const;
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(childCountOfParent()); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  private:
    friend class GameObject;

    int childCountOfParent() const;
    void AssignLocalRotation(const Quaternion& q);
    // The object's place in the hierarchy changed: its world pose follows a new parent.
    void HierarchyChanged() { MarkDirty(); }
    void MarkDirty();
    void Refresh() const {
        if (dirty_) Recompute();
    }
    void Recompute() const;
    // Points and vectors go through the cached world rotation and scale; false where the
    // chain shears (non-uniform scale above a rotation) or collapses (a zero scale above),
    // where only the step-by-step walk up the parents is exact.
    bool cachedMapExact() const {
        Refresh();
        return exactMap_;
    }

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();

    // Clean implies every ancestor is clean; so a dirty transform has only dirty descendants.
    mutable bool dirty_ = true;
    mutable bool exactMap_ = true;
    mutable bool matrixDirty_ = true;
    uint64_t poseVersion_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_;
    mutable Matrix4x4 localToWorld_;
};

}  // namespace engine
