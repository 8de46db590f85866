#pragma once

#include <string>
#include <vector>

#include "tools/contentcheck/ContentProblem.h"

namespace engine {
class World;
}

namespace contentcheck {

// Every image that names a symbol (its `icon`, or an "icon:" sprite) names one the UI can
// draw: a misspelt name would otherwise show a plain face and no symbol, silently.
class IconNameCheck {
  public:
    static void Check(const std::string& scene, const engine::World& world,
                      std::vector<ContentProblem>& out);
};

}  // namespace contentcheck
