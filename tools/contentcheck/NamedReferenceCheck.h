#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/contentcheck/ContentProblem.h"

namespace engine {
class BuildOrder;
class World;
}  // namespace engine

namespace contentcheck {

// References the data makes by name, which the loader cannot resolve because code looks them
// up later: a renderer's material (and any field ending in "MaterialName") must be defined
// by the scene's material lists, a field whose name holds "scene" must name a scene of the
// build order, an animator's controller must be registered. Fields named "tag"/"tags" (or
// ending in "Tag"/"Tags") hold tags the code will compare: they are collected for the tag
// check.
class NamedReferenceCheck {
  public:
    struct Place {
        std::string scene;
        std::string path;  // "Object/Path: Component.field"
    };

    NamedReferenceCheck(std::string scene, const std::set<std::string>& materials,
                        const engine::BuildOrder& order)
        : scene_(std::move(scene)), materials_(materials), order_(order) {}

    void Check(const engine::World& world, std::vector<ContentProblem>& out,
               std::map<std::string, Place>& comparedTags) const;

  private:
    std::string scene_;
    const std::set<std::string>& materials_;
    const engine::BuildOrder& order_;
};

}  // namespace contentcheck
