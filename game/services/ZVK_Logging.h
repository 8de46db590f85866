#pragma once

#include <string_view>

namespace ZVK_Mediation {

// The one gate of the advert log lines. `Logs` is the ads manager's copy of its
// `disbaleLogMode` switch (true silences everything written here); the manager sets it when
// it is created, so before it exists the lines are written.
class ZVK_Logging {
  public:
    static inline bool Logs = false;

    static void Log(std::string_view message);
};

}  // namespace ZVK_Mediation
