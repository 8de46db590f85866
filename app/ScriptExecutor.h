#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/ScriptAdControls.h"
#include "app/ScriptCommand.h"
#include "app/ScriptDeviceExpectations.h"
#include "app/ScriptInputDriver.h"
#include "app/ScriptWorldExpectations.h"
#include "engine/reflection/Value.h"

namespace app {

class HeadlessSession;

// Runs parsed script commands against a headless session. Commands of their own family live
// in their own classes (input, world expectations); Run hands each command to the one that
// handles it.
class ScriptExecutor {
  public:
    // Log lines written before this point are not looked at by `expect log`. `load FILE.json`
    // looks for the file in `scriptDir` first, then in the working directory.
    explicit ScriptExecutor(HeadlessSession& session, std::filesystem::path scriptDir = {});

    // What the command did or read, for the transcript ("ok", "text = \"Hello\""). Throws
    // ScriptError (failed) when the command cannot be done or an expectation does not hold.
    std::string Run(const ScriptCommand& command);

    static bool Handles(std::string_view name);

  private:
    using Handler = std::string (ScriptExecutor::*)(const ScriptCommand&);
    static const std::map<std::string, Handler, std::less<>>& Handlers();

    std::string Load(const ScriptCommand& c);
    std::string LoadFile(const ScriptCommand& c, const std::string& file);
    std::string Fps(const ScriptCommand& c);
    std::string Frames(const ScriptCommand& c);
    std::string Seconds(const ScriptCommand& c);
    std::string Realtime(const ScriptCommand& c);
    std::string DeviceMemory(const ScriptCommand& c);
    std::string DeviceModel(const ScriptCommand& c);
    std::string DeviceRefresh(const ScriptCommand& c);
    std::string DeviceScreen(const ScriptCommand& c);
    std::string DeviceInternet(const ScriptCommand& c);
    std::string DeviceDay(const ScriptCommand& c);
    std::string Tap(const ScriptCommand& c);
    std::string Call(const ScriptCommand& c);
    std::string Set(const ScriptCommand& c);
    std::string PrefSetInt(const ScriptCommand& c);
    std::string PrefSetFloat(const ScriptCommand& c);
    std::string PrefSetString(const ScriptCommand& c);
    std::string PrefDelete(const ScriptCommand& c);
    std::string PrefDeleteAll(const ScriptCommand& c);
    std::string Save(const ScriptCommand& c);
    std::string Pause(const ScriptCommand& c);
    std::string Resume(const ScriptCommand& c);
    std::string Timescale(const ScriptCommand& c);
    std::string Print(const ScriptCommand& c);
    std::string ExpectPrefInt(const ScriptCommand& c);
    std::string ExpectPrefFloat(const ScriptCommand& c);
    std::string ExpectPrefString(const ScriptCommand& c);
    std::string ExpectPrefMissing(const ScriptCommand& c);
    std::string ExpectActive(const ScriptCommand& c);
    std::string ExpectInactive(const ScriptCommand& c);
    std::string ExpectMissing(const ScriptCommand& c);
    std::string ExpectText(const ScriptCommand& c);
    std::string ExpectTimescale(const ScriptCommand& c);
    std::string ExpectField(const ScriptCommand& c);
    std::string ExpectFieldAbove(const ScriptCommand& c);
    std::string ExpectFieldBelow(const ScriptCommand& c);
    // A numeric field strictly above (or below) the command's bound.
    std::string ExpectFieldBeyond(const ScriptCommand& c, bool above);
    std::string ExpectLog(const ScriptCommand& c);
    std::string ExpectNoLog(const ScriptCommand& c);
    std::string ExpectScene(const ScriptCommand& c);
    std::string ExpectFrame(const ScriptCommand& c);
    std::string Quit(const ScriptCommand& c);
    std::string PlayerOnly(const ScriptCommand& c);
    std::string Step(const ScriptCommand& c);
    std::string Screenshot(const ScriptCommand& c);
    std::string WalkTo(const ScriptCommand& c);
    std::string DriveTo(const ScriptCommand& c);

    engine::Value Resolve(const ScriptCommand& c, size_t index) const;
    std::string TimeReport() const;
    // Checks that `key` holds a value of `type` ("int", "float", "string").
    void RequirePref(const ScriptCommand& c, const std::string& key, const char* type) const;
    // Returns the matching log line, or "" when none since the script began.
    std::string FindLogLine(std::string_view fragment) const;
    [[noreturn]] void Fail(const ScriptCommand& c, const std::string& message) const;

    HeadlessSession& session_;
    size_t logStart_;
    ScriptInputDriver input_;
    ScriptWorldExpectations world_;
    ScriptDeviceExpectations device_;
    ScriptAdControls ads_;
    std::filesystem::path scriptDir_;
};

}  // namespace app
