#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// Splices scene fragments into a scene document, so that large scenes can be kept in one
// file per screen. An entry {"include": "menu/showroom.json"} in "objects", "templates" or
// any "children" array is replaced by that file's "objects"; the fragment's "templates" join
// the document's. Paths are relative to the including file and must stay inside `root`.
// Entries {"prefab": "cars/car.json", "name": ...} are expanded here too (ScenePrefab).
class SceneIncludes {
  public:
    static constexpr int kMaxDepth = 8;

    // False, with every problem appended to `errors`, when an include cannot be expanded.
    static bool Expand(nlohmann::json& document, const std::filesystem::path& file,
                       const std::filesystem::path& root, std::vector<std::string>& errors);
};

}  // namespace engine
