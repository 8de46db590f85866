#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

// The material names a scene file defines, its fragments' included. Renderers that name any
// other material silently get a plain white one, so the check needs the list from the data.
class SceneMaterials {
  public:
    // False, with the reasons in `errors`, when the file or a fragment cannot be read.
    static bool Defined(const std::filesystem::path& sceneFile, std::set<std::string>& names,
                        std::vector<std::string>& errors);
};

}  // namespace contentcheck
