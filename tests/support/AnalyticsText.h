#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

// The analytics a world recorded, as short texts for comparisons.
// Advert events as "action/adType/sdk/placement".
std::vector<std::string> AdEventTexts(engine::World& world);
// Progression events as "status:progression:score".
std::vector<std::string> ProgressionTexts(engine::World& world);
