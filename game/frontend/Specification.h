#pragma once

#include <vector>

#include "engine/core/Component.h"

// One vehicle's stat values in percent, one per stat bar of the showroom. A component so that
// scene data can keep each vehicle's stats on the vehicle itself.
class Specification : public engine::Component {
  public:
    std::vector<int> Values;
};
