#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

// What a mission start zone's banner shows: its title, its icon and the tints the zone picks
// one of. Scene data only.
class MissionBanner : public engine::Component {
  public:
    std::string BannerName;
    std::string icone;  // sprite name
    std::vector<engine::Color> triggerColor;
};
