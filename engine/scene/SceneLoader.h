#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Makes a scene's objects from its JSON data. Every error names the file, object path,
// component and field; a scene with errors is not started (what was made is destroyed).
class SceneLoader {
  public:
    static bool LoadFile(World& world, const std::filesystem::path& file,
                         std::vector<std::string>& errors);
    static bool LoadText(World& world, std::string_view json, std::string_view sourceName,
                         std::vector<std::string>& errors);
};

}  // namespace engine
