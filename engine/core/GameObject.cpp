/*
 * Changes a scene object's identity, active state, place in the hierarchy and components while
 * keeping the world's records in step. An object sits either in its parent's child list or in the
 * world's roots, and both lists store its position in the same siblingSlot_. The active flag set
 * here is the object's own wish; whether it is active in the hierarchy also depends on its
 * ancestors, and the world is called when the two must be reconciled.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(World& world, uint64_t id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    bool indexed = !fromTemplate_ && !destroyed_;
    // Unindexing receives only the object, so it runs while name_ still holds the old name; SetTag
    // keeps the same order.
    if (indexed) world_->UnindexName(*this);
    name_ = std::move(name);
    if (indexed) world_->IndexName(*this);
}

void GameObject::SetTag(std::string_view tag) {
    if (tag == tag_) return;
    bool indexed = !fromTemplate_ && !destroyed_;
    if (indexed) world_->UnindexTag(*this);
    tag_ = std::string(tag);
    if (indexed) world_->IndexTag(*this);
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    if (fromTemplate_) return;
    // Switching on below an inactive parent records the flag only, since the object cannot be
    // active in the hierarchy yet.
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (active && parentActive)
        world_->Activate(*this);
    else if (!active)
        world_->Deactivate(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this || destroyed_) return;
    // Walking up from the new parent finds this object exactly when the move would close a loop,
    // which would make every later walk up the parents endless.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("cannot parent " + Path() + " under its own descendant");
            return;
        }
    }
    // The world pose has to be read before parent_ changes, because it depends on the chain of
    // parents.
    Vector3 position = transform_->position();
    Quaternion rotation = transform_->rotation();
    // Leaving the old list must come before joining the new one: Add overwrites siblingSlot_, and
    // Remove would then clear the wrong entry.
    if (parent_)
        parent_->children_.Remove(this);
    else
        world_->roots_.Remove(this);
    parent_ = parent;
    if (parent)
        parent->children_.Add(this);
    else
        world_->roots_.Add(this);
    transform_->HierarchyChanged();
    if (keepWorldPose) {
        transform_->SetPosition(position);
        transform_->SetRotation(rotation);
    }
    bool shouldBeActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (shouldBeActive && !activeInHierarchy_)
        world_->Activate(*this);
    else if (!shouldBeActive && activeInHierarchy_)
        world_->Deactivate(*this);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    // For "A/B" the first pass matches "A" and leaves "B" for the second. An empty path returns
    // this object. Only the first child with a matching name is followed, so a later sibling of
    // the same name is not tried.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = current->children_.FindFirst(
            [part](const GameObject& child) { return child.name_ == part; });
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    list.items();  // closes holes, so the slot is the index
    return siblingSlot_;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    if (siblingSlot_ < 0) return;
    list.Remove(this);
    // The index counts the siblings left after removal: moving A to 1 in [A, B, C] gives [B, A,
    // C]. Negative values mean the front, and values past the end mean the end.
    list.Insert(static_cast<size_t>(std::max(index, 0)), this);
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("component class " + type.name + " cannot be created");
        static struct Dummy final : Component {
        } dummy;
        return dummy;
    }
    return Attach(type.create(), type);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    // These are filled in after construction, so a component's constructor cannot use its object,
    // type or id.
    c.object_ = this;
    c.type_ = &type;
    c.id_ = world_->nextComponentId_++;
    components_.push_back(std::move(component));
    if (!destroyed_) world_->ComponentAttached(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

}  // namespace engine
