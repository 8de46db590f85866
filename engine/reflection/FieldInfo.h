#pragma once

#include <functional>
#include <string>

#include "engine/reflection/Value.h"

namespace engine {

class Component;
struct TypeInfo;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Object,     // GameObject*
    Component,  // pointer to a component of `componentType`
    Calls,      // a list of method calls wired in scene data (button clicks and the like)
    List,       // std::vector of `elementKind`
};

const char* FieldKindName(FieldKind kind);

// One scene-settable field of a component class.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;        // for lists
    const TypeInfo* (*componentType)() = nullptr;  // for component references and their lists
    std::function<Value(const Component&)> get;
    // Returns an empty string on success, otherwise what was wrong with the value.
    std::function<std::string(Component&, const Value&)> set;
};

}  // namespace engine
