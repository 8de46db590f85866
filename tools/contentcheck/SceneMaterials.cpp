/*
 * Parses a scene's JSON, expands its includes and adds the name of each entry in its "materials"
 * array to the caller's set.
 */
#include "tools/contentcheck/SceneMaterials.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneIncludes.h"

namespace contentcheck {

bool SceneMaterials::Defined(const std::filesystem::path& sceneFile, std::set<std::string>& names,
                             std::vector<std::string>& errors) {
    std::ifstream in(sceneFile, std::ios::binary);
    // With exceptions turned off, a missing file and malformed JSON both end as a discarded
    // document.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        errors.push_back(sceneFile.string() + ": cannot read the scene file");
        return false;
    }
    if (!engine::SceneIncludes::Expand(document, sceneFile, sceneFile.parent_path(), errors))
        return false;
    auto list = document.find("materials");
    // A scene without a material list is valid and adds no names.
    if (list == document.end() || !list->is_array()) return true;
    for (const auto& material : *list)
        if (material.is_object() && material.contains("name") && material["name"].is_string())
            names.insert(material["name"].get<std::string>());
    return true;
}

}  // namespace contentcheck
