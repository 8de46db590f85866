#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"
#include "app/ScriptToken.h"

namespace app {

// Reads a whole script before anything runs, so that a typo on the last line stops the run
// before the first command has changed anything.
class ScriptParser {
  public:
    // Throws ScriptError (a bad script) naming the line of the first mistake.
    static std::vector<ScriptCommand> Parse(std::string_view text);
    // The same checks, one command at a time: `visit` gets each command as it is read and
    // returns false to stop. Nothing but the current line is held, so a long script costs
    // its text and no more.
    static void Visit(std::string_view text, const std::function<bool(ScriptCommand&&)>& visit);
    // Blank and comment-only lines give an empty name.
    static ScriptCommand ParseLine(std::string_view line, int lineNumber);

    // Every command name the language has, for checks that each one can run.
    static std::vector<std::string> CommandNames();
    // Commands a `player-only` script may not use: they reach past what a player can do.
    static bool IsRefusedToPlayers(std::string_view name);

  private:
    enum class Arg {
        Name,      // a word or "string": path, key, scene
        Text,      // a "string"
        Int,       // any whole number
        Count,     // a whole number >= 0
        Positive,  // a whole number >= 1
        Number,    // any number
        Duration,  // a number >= 0
        Member,    // Component.member
        Value,     // 12, 1.5, true, false, none, "text", @PATH, [x y (z (w))]
        OptionalValue,
        OptionalDuration,  // a number >= 0, or nothing
        OnOff,
        Scene,             // a build index or a name, or a FILE.json
        Key,               // a key name (InputNames::ParseKey)
        MouseButton,       // left, right or middle
        PadInput,          // a gamepad button or axis name
        Position,          // [x y z]
        AboveBelow,        // above or below
        OptionalAdFormat,  // an advert format (interstitial, rewarded...), or nothing
    };
    struct Syntax {
        const char* name;
        std::vector<Arg> args;
        const char* usage;
    };

    ScriptParser(std::vector<ScriptToken> tokens, int lineNumber)
        : tokens_(std::move(tokens)), lineNumber_(lineNumber) {}

    static const std::vector<Syntax>& Grammar();
    const Syntax& MatchCommand();
    ScriptArg ReadArg(Arg kind, const Syntax& syntax);
    ScriptArg ReadValue(const Syntax& syntax);
    ScriptArg ReadVector(const Syntax& syntax);
    ScriptArg ReadInputName(Arg kind, const ScriptToken& token, const std::string& expected);
    // The value after a gamepad input: 0 or 1 for a button, -1..1 for an axis.
    void CheckGamepadValue(const ScriptCommand& command) const;
    // Times, rates and counts stay within what a run can do: no overflow on the way to
    // microseconds, no run that could never end.
    void CheckBounds(const ScriptCommand& command, const Syntax& syntax) const;
    const ScriptToken& Take(const Syntax& syntax, const char* what);
    bool AtEnd() const { return next_ >= tokens_.size(); }
    [[noreturn]] void Fail(const std::string& message) const;

    std::vector<ScriptToken> tokens_;
    int lineNumber_;
    size_t next_ = 0;
};

}  // namespace app
