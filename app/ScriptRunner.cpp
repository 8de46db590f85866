/*
 * Turns a script's text into an exit code by passing twice over it with the parser. The first pass
 * counts the commands and stops on a parse error; the second hands each command to RunOne, through
 * one executor that lasts the whole pass. RunOne turns what a command throws into a code, and
 * errors from both passes are written by Report.
 */
#include "app/ScriptRunner.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "app/ScriptCommand.h"
#include "app/ScriptError.h"
#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "engine/core/World.h"

namespace app {

int ScriptRunner::Run(std::string_view text, const std::string& fileName) {
    // The whole script is checked before anything runs; then it is read again line by line as
    // it runs, so that no more than its text is held.
    size_t count = 0;
    try {
        ScriptParser::Visit(text, [&](ScriptCommand&&) {
            ++count;
            return true;
        });
    } catch (const ScriptError& e) {
        return Report(fileName, e.line(), e.what(), kBadScript);
    }
    // Gets the script's own folder: "tests/a.txt" gives "tests", while a bare "a.txt" gives an
    // empty path.
    ScriptExecutor executor(session_, std::filesystem::path(fileName).parent_path());
    int result = kPassed;
    // Needs no catch for parse errors, as the same text has just been read to its end without one.
    // Returning false stops the reading, so `result` keeps the code of the command that failed.
    ScriptParser::Visit(text, [&](ScriptCommand&& command) {
        result = RunOne(executor, command, fileName);
        return result == kPassed;
    });
    if (result != kPassed) return result;
    // A command may already have requested the quit, and then it is not asked for again.
    if (!session_.world().quitRequested()) session_.Quit();
    out_ << "script " << fileName << ": " << count << " commands, all passed" << std::endl;
    return kPassed;
}

int ScriptRunner::RunOne(ScriptExecutor& executor, const ScriptCommand& command,
                         const std::string& fileName) {
    out_ << fileName << ':' << command.line << "> " << command.text << std::endl;
    try {
        const std::string result = executor.Run(command);
        out_ << "  " << result << std::endl;
    } catch (const ScriptError& e) {
        // A BadScript error can also come from a running command, so code 2 does not prove that
        // nothing ran.
        int code = e.kind() == ScriptError::Kind::BadScript ? kBadScript : kFailed;
        return Report(fileName, command.line, e.what(), code);
    } catch (const std::exception& e) {
        return Report(fileName, command.line, std::string("unexpected error: ") + e.what(),
                      kFailed);
    }
    return kPassed;
}

int ScriptRunner::Report(const std::string& fileName, int line, const std::string& message,
                         int code) {
    out_.flush();
    err_ << fileName;
    // A line of 0 or less is left out, giving "a.txt: error: ..." instead of "a.txt:7: error:
    // ...".
    if (line > 0) err_ << ':' << line;
    err_ << ": error: " << message << std::endl;
    return code;
}

}  // namespace app
