#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/FieldInfo.h"
#include "engine/reflection/MethodInfo.h"

namespace engine {

class Component;

// Per-frame hooks a class overrides; only those classes join the matching dispatch list.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool registered = false;
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;  // searches base classes too
    const MethodInfo* FindMethod(std::string_view methodName) const;
    std::vector<const FieldInfo*> AllFields() const;  // base fields first
    bool IsA(const TypeInfo& other) const;
};

}  // namespace engine
