/*
 * Finds or stores materials by name, keeping each in its own heap object so that its address
 * survives later additions and replacements.
 */
#include "engine/render/MaterialLibrary.h"

namespace engine {

Material& MaterialLibrary::GetOrCreate(std::string_view name, std::string_view shaderName) {
    // An existing material keeps its own shader; shaderName counts only for a new one.
    if (Material* found = Find(name)) return *found;
    return Add(Material(std::string(name), std::string(shaderName)));
}

Material* MaterialLibrary::Find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

Material& MaterialLibrary::Add(Material material) {
    auto it = materials_.find(material.name);
    if (it != materials_.end()) {
        *it->second = std::move(material);
        return *it->second;
    }
    // Copied first, because the move below may empty material.name.
    std::string key = material.name;
    auto stored = std::make_unique<Material>(std::move(material));
    return *materials_.emplace(std::move(key), std::move(stored)).first->second;
}

}  // namespace engine
