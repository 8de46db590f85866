#pragma once

#include <string>
#include <string_view>

#include "app/ScriptCommand.h"
#include "app/ScriptHandlerTable.h"

namespace app {

class HeadlessSession;

// The `ads` commands: what the simulated ad network answers (fill, no fill, a failed show, the
// latency) and what becomes of the advert on screen (played to its end, skipped to its end,
// closed). Like the device facts they set the world the player plays in, so player-only
// scripts may use them.
class ScriptAdControls {
  public:
    explicit ScriptAdControls(HeadlessSession& session) : session_(session) {}

    static bool Handles(std::string_view name);
    std::string Run(const ScriptCommand& command);

  private:
    static const ScriptHandlerTable<ScriptAdControls>& Table();

    std::string Fill(const ScriptCommand& c);
    std::string NoFill(const ScriptCommand& c);
    std::string Fail(const ScriptCommand& c);
    std::string Latency(const ScriptCommand& c);
    std::string Finish(const ScriptCommand& c);
    std::string Skip(const ScriptCommand& c);
    std::string Close(const ScriptCommand& c);
    std::string Consent(const ScriptCommand& c);

    HeadlessSession& session_;
};

}  // namespace app
