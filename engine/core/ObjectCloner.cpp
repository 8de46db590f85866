/*
 * Copies an object tree in two passes inside one activation batch. The first pass creates the
 * objects and components from the top down and records which copy belongs to which original. The
 * second copies reflected field values and uses that record to redirect references. They cannot be
 * merged, because a component near the top may refer to a child that has not been created yet.
 */
#include "engine/core/ObjectCloner.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/TypeInfo.h"

namespace engine {

namespace {

// Original → copy, for objects and components, so references can follow the copy.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    // Drives the field pass, since iterating the unordered maps would give no dependable order.
    std::vector<std::pair<const Component*, Component*>> componentPairs;  // in creation order
};

// Copies local values, so the copy keeps its offset from its parent; under a different parent its
// world pose can differ.
void CopyPose(const GameObject& from, GameObject& to) {
    const Transform& source = from.transform();
    Transform& target = to.transform();
    target.SetLocalPosition(source.localPosition());
    target.SetLocalRotation(source.localRotation());
    target.SetLocalScale(source.localScale());
}

void CopyComponents(const GameObject& from, GameObject& to, CloneMap& map) {
    // The new object already has its own transform, so the loop skips the original one. It is
    // mapped here so that references to it still follow the copy, but it gets no entry in
    // componentPairs because CopyPose handles its values.
    map.components[&from.transform()] = &to.transform();
    for (const auto& original : from.components()) {
        if (original.get() == &from.transform() || original->destroyed()) continue;
        const TypeInfo& type = original->Type();
        if (!type.create) {
            Log::Error("cannot copy " + type.name + " on " + from.Path() + ": no factory");
            continue;
        }
        Component& copy = to.AddComponent(type);
        copy.SetEnabled(original->enabled());
        map.components[original.get()] = &copy;
        map.componentPairs.emplace_back(original.get(), &copy);
    }
}

GameObject& CopyObject(World& world, const GameObject& from, std::string name, GameObject* parent,
                       CloneMap& map) {
    GameObject& to = world.CreateObject(std::move(name), parent);
    map.objects[&from] = &to;
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    // Inside the batch the copy is not awake yet, so this only records the flag.
    if (!from.activeSelf()) to.SetActive(false);
    CopyPose(from, to);
    CopyComponents(from, to, map);
    for (const GameObject* child : from.children())
        if (!child->destroyed()) CopyObject(world, *child, child->name(), &to, map);
    return to;
}

// Points references into the original hierarchy at the copy; lists and call lists nest.
void Remap(Value& value, const CloneMap& map) {
    if (auto* list = std::get_if<ValueList>(&value.data)) {
        for (Value& element : *list) Remap(element, map);
        return;
    }
    auto* ref = std::get_if<ObjectRef>(&value.data);
    if (!ref) return;
    // References to objects outside the copied tree are not in the map and keep their target, so a
    // copy may share an outside object with its original.
    if (auto it = map.objects.find(ref->object); ref->object && it != map.objects.end())
        ref->object = it->second;
    if (auto it = map.components.find(ref->component);
        ref->component && it != map.components.end()) {
        ref->component = it->second;
        // The object is taken from the copied component's owner, so both halves of the reference
        // agree.
        ref->object = &it->second->gameObject();
    }
}

void CopyFields(const Component& from, Component& to, const CloneMap& map) {
    for (const FieldInfo* field : from.Type().AllFields()) {
        // A field needs both a getter and a setter to be copied; otherwise the copy keeps the
        // value its factory gave it.
        if (!field->get || !field->set) continue;
        Value value = field->get(from);
        Remap(value, map);
        std::string error = field->set(to, value);
        // A rejected value is logged and the remaining fields are still copied.
        if (!error.empty())
            Log::Error("copying " + from.gameObject().Path() + ": " + from.Type().name + "." +
                       field->name + ": " + error);
    }
}

}  // namespace

GameObject& ObjectCloner::Clone(World& world, const GameObject& original, GameObject* parent) {
    // Every field is in place before the copy's Awake runs.
    world.BeginActivationBatch();
    CloneMap map;
    GameObject& copy = CopyObject(world, original, original.name() + "(Clone)", parent, map);
    for (const auto& [from, to] : map.componentPairs) CopyFields(*from, *to, map);
    world.EndActivationBatch();
    return copy;
}

}  // namespace engine
