#pragma once

#include <string>
#include <string_view>

#include "app/ScriptCommand.h"
#include "app/ScriptHandlerTable.h"

namespace app {

class HeadlessSession;

// Expectations on what the game has asked of the device and the engine: the listener's volume
// and pause, the quality level, the target frame rate, the screen's sleep timeout, vibrations,
// the addresses it opened and the analytics events it reported (read one after another, in
// the order they were written to the analytics log).
class ScriptDeviceExpectations {
  public:
    explicit ScriptDeviceExpectations(HeadlessSession& session) : session_(session) {}

    static bool Handles(std::string_view name);
    // What was read, for the transcript. Throws ScriptError (failed) when it does not hold.
    std::string Run(const ScriptCommand& command);

  private:
    static const ScriptHandlerTable<ScriptDeviceExpectations>& Table();

    std::string ExpectVolume(const ScriptCommand& c);
    std::string ExpectListenerPaused(const ScriptCommand& c);
    std::string ExpectListenerPlaying(const ScriptCommand& c);
    std::string ExpectQuality(const ScriptCommand& c);
    std::string ExpectFramerate(const ScriptCommand& c);
    std::string ExpectSleepTimeout(const ScriptCommand& c);
    std::string ExpectVibrations(const ScriptCommand& c);
    std::string ExpectOpened(const ScriptCommand& c);
    std::string ExpectAnalytics(const ScriptCommand& c);
    std::string ExpectNoAnalytics(const ScriptCommand& c);

    // A whole number the game set, against the command's first argument.
    static std::string ExpectInt(const ScriptCommand& c, const char* what, int got);

    HeadlessSession& session_;
    size_t analyticsChecked_ = 0;  // events of this launch already matched, in order
};

}  // namespace app
