#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// Scene prefabs: one object tree kept in a file of its own and copied wherever an entry
// {"prefab": "cars/car.json", "name": "Red", ...} stands in an object list. The entry's own
// object keys (name, tag, layer, active, position, rotation, scale, id) replace the prefab
// root's; "overrides" maps a path below the root ("" the root itself, "Body/Paint" a child) to
// object keys or to component types whose fields are merged in:
//   "overrides": {"Body": {"active": false, "MeshRenderer": {"material": "Paint/Red"}}}
// Inside a prefab, references and call targets written "~" or "~/Child" are relative to the
// copy's root; each copy gets them as full paths.
class ScenePrefab {
  public:
    // The keys an entry may set on the copy's root besides "prefab" and "overrides".
    static bool IsRootKey(const std::string& key);

    // Turns the prefab's root object into the entry's copy, all but the references; false
    // with the reasons (prefixed with `where`) in `errors`.
    static bool Apply(nlohmann::json& root, const nlohmann::json& entry, const std::string& where,
                      std::vector<std::string>& errors);

    // Points every "~"-relative reference and call target in `tree` at `rootPath`.
    static void ResolveLocalPaths(nlohmann::json& tree, const std::string& rootPath);

    // Whether any object in `tree` carries an id: copies would repeat it.
    static bool HasIds(const nlohmann::json& tree);

  private:
    static bool ApplyOverride(nlohmann::json& root, const std::string& path,
                              const nlohmann::json& changes, const std::string& where,
                              std::vector<std::string>& errors);
    static nlohmann::json* Find(nlohmann::json& root, const std::string& path);
};

}  // namespace engine
