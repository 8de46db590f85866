#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SlotList.h"
#include "engine/reflection/TypeOf.h"

namespace engine {

class Component;
class Transform;
class World;

// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform and
// components. Objects are made and destroyed through their world.
class GameObject {
  public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    uint64_t id() const { return id_; }
    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_.items(); }
    // Keeps the world pose unless `keepWorldPose` is false. Null makes it a root.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    // "A/B/C" below this object, inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    // "Root/A/B" from the scene root.
    std::string Path() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // --- components ---
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend class World;
    friend class Transform;
    GameObject(World& world, uint64_t id, std::string name);
    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    // Depth first, this object first; `fn` returns false to stop the walk.
    template <class Fn>
    bool VisitHierarchy(bool includeInactive, Fn& fn) const;

    World* world_;
    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the world when it activates the object
    bool destroyed_ = false;
    bool surviveLoads_ = false;
    bool fromTemplate_ = false;  // a template held for copies, never activated
    GameObject* parent_ = nullptr;
    // Places in the lists that hold this object, so that leaving them costs O(1).
    int siblingSlot_ = -1;  // in the parent's children or the world's roots
    int nameSlot_ = -1;
    int tagSlot_ = -1;
    int objectSlot_ = -1;  // in the world's owning list
    SlotList<GameObject, &GameObject::siblingSlot_> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
}

template <class Fn>
bool GameObject::VisitHierarchy(bool includeInactive, Fn& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (GameObject* child : children_.items())
        if (!child->VisitHierarchy(includeInactive, fn)) return false;
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](const GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    };
    VisitHierarchy(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](const GameObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    };
    VisitHierarchy(includeInactive, visit);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
