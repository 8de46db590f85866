#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/WorldService.h"
#include "engine/render/Material.h"

namespace engine {

// The world's shared materials by name: renderers and scene data refer to one material
// through its name, and a change to it shows on every renderer that shares it. Addresses stay
// valid for the world's lifetime.
class MaterialLibrary : public WorldService {
  public:
    explicit MaterialLibrary(World& world) : WorldService(world) {}

    // The material of that name, made with `shaderName` if there is none yet.
    Material& GetOrCreate(std::string_view name, std::string_view shaderName = "Standard");
    Material* Find(std::string_view name) const;
    // Stores `material` under its name; an existing one of that name takes its values (so
    // references to it stay valid) and is returned.
    Material& Add(Material material);
    size_t size() const { return materials_.size(); }

  private:
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
