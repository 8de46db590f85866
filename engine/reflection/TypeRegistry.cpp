/*
 * Files each component class under its name and answers look-ups by name or base class.
 */
#include "engine/reflection/TypeRegistry.h"

#include "engine/log/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so registrations run by static initialisers find it ready.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Register(TypeInfo& type) {
    auto [it, inserted] = byName_.emplace(type.name, &type);
    if (!inserted) {
        if (it->second != &type) Log::Error("component class registered twice: " + type.name);
        return;
    }
    types_.push_back(&type);
    // Any cached list might lack the new class, so all are rebuilt on demand.
    derived_.clear();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::DerivedFrom(const TypeInfo& type) const {
    auto [it, made] = derived_.try_emplace(&type);
    if (made)
        for (auto* t : types_)
            if (t->IsA(type)) it->second.push_back(t);
    return it->second;
}

}  // namespace engine
