/*
 * Answers questions about a class by walking its chain of TypeInfo records through `base` until it
 * is null, and gives the display names of field and argument kinds. Nothing here changes a record.
 */
#include "engine/reflection/TypeInfo.h"

#include <algorithm>

namespace engine {

// The class itself is searched before its bases, so a derived field hides a base field of the same
// name. Null when no class in the chain has it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    }
    return nullptr;
}

// The chain is gathered from derived to base and then read backwards, which puts the root's fields
// first. Unlike FindField, it keeps fields that share a name. The pointers lead into the `fields`
// vectors, so adding a field later can invalidate them.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Compares addresses, not names, which works because TypeOf keeps one record for each class. A
// class counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vector2:
            return "vector2";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Vector4:
            return "vector4";
        case FieldKind::Quaternion:
            return "quaternion";
        case FieldKind::Color:
            return "color";
        case FieldKind::Object:
            return "object reference";
        case FieldKind::Component:
            return "component reference";
        case FieldKind::Calls:
            return "call list";
        case FieldKind::List:
            return "list";
    }
    // Reached only by a value that matches no enumerator.
    return "?";
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

}  // namespace engine
