#pragma once

#include <optional>
#include <string>

#include "packages/adnetwork/AdProfile.h"

namespace app {

// The `--ads-profile` flag: either the profile itself ("fill=0.8,latency=500") or a file that
// holds it. Without the flag the run gets `fallback`: no adverts for scripts, adverts for play.
class AdsProfileOption {
  public:
    static std::optional<adnet::AdProfile> Resolve(const std::optional<std::string>& flag,
                                                   const adnet::AdProfile& fallback,
                                                   std::string& error);
};

}  // namespace app
