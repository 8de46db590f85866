#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class GameObject;
class Component;

// A reference held by a reflected field: an object, or one component of an object.
struct ObjectRef {
    GameObject* object = nullptr;
    Component* component = nullptr;
    bool operator==(const ObjectRef&) const = default;
};

struct Value;
using ValueList = std::vector<Value>;

// The neutral value that scene data, button calls and scripts exchange with reflected members.
struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3,
                                 Vector4, Quaternion, Color, ObjectRef, ValueList>;
    Storage data;

    Value() = default;
    template <class T>
    requires std::is_constructible_v<Storage, T&&> Value(T&& v) : data(std::forward<T>(v)) {}
    Value(const char* s) : data(std::string(s)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(data);
    }
    template <class T>
    const T& As() const {
        return std::get<T>(data);
    }
    template <class T>
    const T* TryAs() const {
        return std::get_if<T>(&data);
    }

    // Numbers convert between int and float; everything else must match.
    bool ToInt(int& out) const;
    bool ToFloat(float& out) const;
    std::string ToString() const;
    const char* KindName() const;
};

}  // namespace engine
