#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/ScriptCommand.h"
#include "app/ScriptHandlerTable.h"
#include "engine/math/Vector2.h"

namespace engine {
class InputState;
}  // namespace engine

namespace app {

class HeadlessSession;

// The script commands a player's hands can do: mouse, finger, keys and gamepad. Everything
// goes into the world's InputState as a window's event feed would deliver it, and reaches
// widgets through the UI's own hit test on the next frame.
class ScriptInputDriver {
  public:
    explicit ScriptInputDriver(HeadlessSession& session) : session_(session) {}

    static bool Handles(std::string_view name);
    // What the command did, for the transcript. Throws ScriptError (failed) when it cannot.
    std::string Run(const ScriptCommand& command);

  private:
    static const ScriptHandlerTable<ScriptInputDriver>& Table();

    std::string Click(const ScriptCommand& c);
    std::string Touch(const ScriptCommand& c);
    std::string Drag(const ScriptCommand& c);
    std::string MouseMove(const ScriptCommand& c);
    std::string MouseDown(const ScriptCommand& c);
    std::string MouseUp(const ScriptCommand& c);
    std::string MouseWheel(const ScriptCommand& c);
    std::string KeyDown(const ScriptCommand& c);
    std::string KeyUp(const ScriptCommand& c);
    std::string Hold(const ScriptCommand& c);
    std::string Gamepad(const ScriptCommand& c);

    engine::InputState& input();
    // Frames the script's fps needs for `seconds`, at least one.
    int64_t FramesFor(float seconds) const;
    std::string FrameReport() const;
    static engine::Vector2 PointArg(const ScriptCommand& c, size_t first);

    HeadlessSession& session_;
};

}  // namespace app
