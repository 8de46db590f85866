/*
 * Passes a line to the engine's info log unless `Logs` is true.
 */
#include "game/services/ZVK_Logging.h"

#include "engine/log/Log.h"

namespace ZVK_Mediation {

void ZVK_Logging::Log(std::string_view message) {
    if (!Logs) engine::Log::Info(message);
}

}  // namespace ZVK_Mediation
