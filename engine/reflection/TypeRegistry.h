#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reflection/TypeInfo.h"

namespace engine {

// Every component class registered by name, for scene data and scripts.
class TypeRegistry {
  public:
    static TypeRegistry& Instance();

    void Register(TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;
    const std::vector<TypeInfo*>& All() const { return types_; }
    // Registered classes that are `type` or derive from it, in registration order.
    const std::vector<const TypeInfo*>& DerivedFrom(const TypeInfo& type) const;

  private:
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::vector<TypeInfo*> types_;
    // Look-ups by type ask this every frame; it changes only when a class is registered.
    mutable std::unordered_map<const TypeInfo*, std::vector<const TypeInfo*>> derived_;
};

}  // namespace engine
