#pragma once

#include <string>
#include <string_view>

#include "app/ScriptCommand.h"
#include "app/ScriptHandlerTable.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace app {

class HeadlessSession;

// Expectations on what a player sees and hears of the world: whether a widget can be clicked,
// where things are and how fast they go, which components are on and which sounds play.
class ScriptWorldExpectations {
  public:
    explicit ScriptWorldExpectations(HeadlessSession& session) : session_(session) {}

    static bool Handles(std::string_view name);
    // What was read, for the transcript. Throws ScriptError (failed) when it does not hold.
    std::string Run(const ScriptCommand& command);

  private:
    static const ScriptHandlerTable<ScriptWorldExpectations>& Table();

    std::string ExpectClickable(const ScriptCommand& c);
    std::string ExpectPosition(const ScriptCommand& c);
    std::string ExpectNear(const ScriptCommand& c);
    std::string ExpectSpeed(const ScriptCommand& c);
    std::string ExpectEnabled(const ScriptCommand& c);
    std::string ExpectDisabled(const ScriptCommand& c);
    std::string ExpectEnabledState(const ScriptCommand& c, bool enabled);
    std::string ExpectPlaying(const ScriptCommand& c);
    std::string ExpectSilent(const ScriptCommand& c);
    std::string ExpectSound(const ScriptCommand& c, bool playing);

    engine::GameObject& Require(const ScriptCommand& c, size_t arg) const;
    [[noreturn]] static void Fail(const ScriptCommand& c, const std::string& message);

    HeadlessSession& session_;
};

}  // namespace app
