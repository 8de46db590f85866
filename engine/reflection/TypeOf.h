#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/reflection/TypeInfo.h"

namespace engine {

class Component;

// Which per-frame hooks T (or a class between it and Component) declares.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kHookFixedUpdate;
    return mask;
}

// The one TypeInfo of a C++ class. Registration (HT_REFLECT) gives it a name, a base and its
// members; an unregistered class still gets hooks and a factory.
template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = typeid(T).name();
        t.hooks = HookMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return t;
    }();
    return info;
}

}  // namespace engine
