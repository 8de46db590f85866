/*
 * Turns script text into commands with typed, checked arguments, or throws a bad-script error that
 * carries the line number. Visit cuts the text into lines and enforces the rules that span lines,
 * and ParseLine builds a fresh parser for one line. There MatchCommand finds the grammar entry by
 * its leading words, ReadArg converts the tokens that follow according to the entry's argument
 * kinds, and the gamepad and bounds checks look at the finished command. next_ is the shared
 * cursor into the tokens: matching sets it and reading arguments moves it on.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <cmath>

#include "app/NumberText.h"
#include "app/ScriptError.h"
#include "app/ScriptLexer.h"
#include "engine/input/InputNames.h"
#include "packages/adnetwork/AdFormat.h"

namespace app {

namespace {

// The whole text must be the number: "12x" stops early and fails the end check, and a value too
// large for an int fails through the error code. Use `out` after a true result only, since "12x"
// has already stored 12 in it.
bool ParseInt(const std::string& text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", so the finite check is what keeps them out of the range
// comparisons later on. As in ParseInt, the text must be used up to its last character.
bool ParseNumber(const std::string& text, float& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Shows a token in a message roughly as the script wrote it. The '@' has to be put back because
// the lexer took it off.
std::string Quote(const ScriptToken& token) {
    if (token.objectRef) return "@" + token.text;
    return token.quoted ? "\"" + token.text + "\"" : token.text;
}

// Group words that need a second word ("device memory"), for a helpful message.
std::string Subcommands(const std::vector<std::string>& names, const std::string& group) {
    std::string list;
    for (const std::string& name : names) {
        // The blank after the group keeps longer first words out and leaves just names with a
        // further word. For "key" the list becomes "down, up".
        if (!name.starts_with(group + " ")) continue;
        list += (list.empty() ? "" : ", ") + name.substr(group.size() + 1);
    }
    return list;
}

}  // namespace

// An entry is the command's name, its argument kinds in order, and the usage text quoted in
// errors. Names have at most three words, as MatchCommand looks no further. Optional kinds must
// come last, because ParseLine stops at the first one that has no token left.
const std::vector<ScriptParser::Syntax>& ScriptParser::Grammar() {
    using enum Arg;
    // Built on the first call and kept for the rest of the program, so the Syntax references and
    // pointers handed out by MatchCommand stay valid.
    static const std::vector<Syntax> grammar = {
        {"load", {Scene}, "load SCENE|INDEX|FILE.json"},
        {"fps", {Positive}, "fps N"},
        {"frames", {Count}, "frames N"},
        {"seconds", {Duration}, "seconds S"},
        {"realtime", {Duration}, "realtime S"},
        {"device memory", {Count}, "device memory MB"},
        {"device model", {Text}, "device model \"NAME\""},
        {"device refresh", {Positive}, "device refresh HZ"},
        {"device screen", {Positive, Positive}, "device screen WIDTH HEIGHT"},
        {"device internet", {OnOff}, "device internet on|off"},
        {"device day", {Count}, "device day N"},
        {"player-only", {}, "player-only"},
        {"tap", {Name}, "tap PATH"},
        {"click", {Name}, "click PATH"},
        {"touch", {Number, Number}, "touch X Y"},
        {"drag", {Number, Number, Number, Number, Duration}, "drag X1 Y1 X2 Y2 SECONDS"},
        {"mouse move", {Number, Number}, "mouse move X Y"},
        {"mouse down", {MouseButton}, "mouse down left|right|middle"},
        {"mouse up", {MouseButton}, "mouse up left|right|middle"},
        {"mouse wheel", {Number}, "mouse wheel DY"},
        {"key down", {Key}, "key down NAME"},
        {"key up", {Key}, "key up NAME"},
        {"hold", {Key, Duration}, "hold NAME SECONDS"},
        {"gamepad", {PadInput, Number}, "gamepad BUTTON 1|0 or gamepad AXIS VALUE"},
        {"call", {Name, Member, OptionalValue}, "call PATH Component.Method [ARG]"},
        {"set", {Name, Member, Value}, "set PATH Component.field VALUE"},
        {"pref set int", {Name, Int}, "pref set int KEY N"},
        {"pref set float", {Name, Number}, "pref set float KEY X"},
        {"pref set string", {Name, Name}, "pref set string KEY \"TEXT\""},
        {"pref delete", {Name}, "pref delete KEY"},
        {"pref delete-all", {}, "pref delete-all"},
        {"save", {}, "save"},
        {"pause", {}, "pause"},
        {"resume", {}, "resume"},
        {"timescale", {Duration}, "timescale X"},
        {"print", {Text}, "print \"TEXT\""},
        {"expect pref int", {Name, Int}, "expect pref int KEY N"},
        {"expect pref float", {Name, Number}, "expect pref float KEY X"},
        {"expect pref string", {Name, Name}, "expect pref string KEY \"TEXT\""},
        {"expect pref-missing", {Name}, "expect pref-missing KEY"},
        {"expect active", {Name}, "expect active PATH"},
        {"expect inactive", {Name}, "expect inactive PATH"},
        {"expect missing", {Name}, "expect missing PATH"},
        {"expect text", {Name, Text}, "expect text PATH \"TEXT\""},
        {"expect timescale", {Number}, "expect timescale X"},
        {"expect field",
         {Name, Member, Value, OptionalDuration},
         "expect field PATH Component.field VALUE [TOLERANCE]"},
        {"expect field-above", {Name, Member, Number}, "expect field-above PATH Component.field X"},
        {"expect field-below", {Name, Member, Number}, "expect field-below PATH Component.field X"},
        {"expect log", {Text}, "expect log \"FRAGMENT\""},
        {"expect no-log", {Text}, "expect no-log \"FRAGMENT\""},
        {"expect scene", {Name}, "expect scene NAME"},
        {"expect frame", {Count}, "expect frame N"},
        {"expect clickable", {Name}, "expect clickable PATH"},
        {"expect position", {Name, Position, Duration}, "expect position PATH [X Y Z] TOLERANCE"},
        {"expect near", {Name, Name, Duration}, "expect near PATH OTHER_PATH DISTANCE"},
        {"expect speed", {Name, AboveBelow, Number}, "expect speed PATH above|below KMH"},
        {"step", {Positive}, "step MICROSECONDS"},
        {"screenshot", {Name}, "screenshot FILE.png"},
        {"walk-to", {Name, OptionalDuration}, "walk-to PATH [SECONDS]"},
        {"drive-to", {Name, OptionalDuration}, "drive-to PATH [SECONDS]"},
        {"expect enabled", {Name, Name}, "expect enabled PATH Component"},
        {"expect disabled", {Name, Name}, "expect disabled PATH Component"},
        {"expect playing", {Name}, "expect playing PATH"},
        {"expect silent", {Name}, "expect silent PATH"},
        {"expect volume", {Number}, "expect volume X"},
        {"expect listener paused", {}, "expect listener paused"},
        {"expect listener playing", {}, "expect listener playing"},
        {"expect quality", {Int}, "expect quality N"},
        {"expect framerate", {Int}, "expect framerate N"},
        {"expect sleep-timeout", {Int}, "expect sleep-timeout N"},
        {"expect vibrations", {Count}, "expect vibrations N"},
        {"expect opened", {Text}, "expect opened \"URL\""},
        {"expect analytics", {Text}, "expect analytics \"SERVICE EVENT key=value ...\""},
        {"expect no-analytics", {}, "expect no-analytics"},
        {"ads fill", {OptionalAdFormat}, "ads fill [FORMAT]"},
        {"ads no-fill", {OptionalAdFormat}, "ads no-fill [FORMAT]"},
        {"ads fail", {OptionalAdFormat}, "ads fail [FORMAT]"},
        {"ads latency", {Count}, "ads latency MILLISECONDS"},
        {"ads finish", {}, "ads finish"},
        {"ads skip", {}, "ads skip"},
        {"ads close", {}, "ads close"},
        {"ads consent", {Name}, "ads consent required|not-required"},
        {"quit", {}, "quit"},
    };
    return grammar;
}

std::vector<std::string> ScriptParser::CommandNames() {
    std::vector<std::string> names;
    for (const Syntax& s : Grammar()) names.emplace_back(s.name);
    return names;
}

// Compares full command names, so refusing "timescale" leaves "expect timescale" allowed. A new
// command that changes the game behind the player's back has to be added here, since any name not
// listed is accepted in a player-only script.
bool ScriptParser::IsRefusedToPlayers(std::string_view name) {
    static constexpr std::string_view kRefused[] = {
        "call",
        "set",
        "pref set int",
        "pref set float",
        "pref set string",
        "pref delete",
        "pref delete-all",
        "tap",
        "timescale",
    };
    for (std::string_view refused : kRefused)
        if (name == refused) return true;
    return false;
}

std::vector<ScriptCommand> ScriptParser::Parse(std::string_view text) {
    std::vector<ScriptCommand> commands;
    // The visitor keeps answering true, so the whole script is checked before the caller gets its
    // first command. An error on any line throws, and the commands collected so far are dropped.
    Visit(text, [&](ScriptCommand&& command) {
        commands.push_back(std::move(command));
        return true;
    });
    return commands;
}

// Hands over a command as soon as its line is parsed, before the next line is looked at. A visitor
// that runs commands will therefore have run the earlier ones when a later line turns out to be
// bad. Returning false ends the visit, and the lines after that are not parsed at all.
void ScriptParser::Visit(std::string_view text, const std::function<bool(ScriptCommand&&)>& visit) {
    int lineNumber = 0;
    int quitLine = 0;
    int playerOnlyLine = 0;
    bool first = true;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ScriptCommand command = ParseLine(line, lineNumber);
        // An empty name marks a blank or comment-only line. Skipping it here means that such lines
        // may stand before player-only and after quit.
        if (command.name.empty()) continue;
        // Tested before the current line can set quitLine, so the quit itself passes and a second
        // quit is refused like any other command.
        if (quitLine > 0)
            throw ScriptError(
                ScriptError::Kind::BadScript, lineNumber,
                "a command after quit (line " + std::to_string(quitLine) + ") would never run");
        if (command.name == "quit") quitLine = lineNumber;
        if (command.name == "player-only") {
            if (!first)
                throw ScriptError(ScriptError::Kind::BadScript, lineNumber,
                                  "player-only must be the first command of the script");
            playerOnlyLine = lineNumber;
        } else if (playerOnlyLine > 0 && IsRefusedToPlayers(command.name)) {
            throw ScriptError(ScriptError::Kind::BadScript, lineNumber,
                              command.name + " (line " + std::to_string(lineNumber) +
                                  ") is not something a player can do, and this script is "
                                  "player-only (line " +
                                  std::to_string(playerOnlyLine) + ")");
        }
        // Set after the player-only test, which needs to know whether an earlier command was seen.
        // A second player-only is refused by that same test.
        first = false;
        if (!visit(std::move(command))) return;
    }
}

ScriptCommand ScriptParser::ParseLine(std::string_view line, int lineNumber) {
    ScriptCommand command;
    command.line = lineNumber;
    ScriptParser parser(ScriptLexer::Split(line, lineNumber, command.text), lineNumber);
    // Returns with the name still empty, which Visit takes as nothing to do. The check also
    // guarantees MatchCommand the first token that it reads without asking.
    if (parser.AtEnd()) return command;
    const Syntax& syntax = parser.MatchCommand();
    command.name = syntax.name;
    for (Arg kind : syntax.args) {
        // A missing optional argument is left out of args rather than filled with a default, so
        // the number of args tells a handler whether it was given: walk-to Door has one, walk-to
        // Door 5 has two.
        if ((kind == Arg::OptionalValue || kind == Arg::OptionalDuration ||
             kind == Arg::OptionalAdFormat) &&
            parser.AtEnd())
            break;
        command.args.push_back(parser.ReadArg(kind, syntax));
    }
    // Without this, surplus words would be dropped silently. An unquoted name with a blank in it
    // is caught here too: tap Play Button leaves Button over.
    if (!parser.AtEnd())
        parser.Fail("too many arguments: " + Quote(parser.tokens_[parser.next_]) +
                    " is one too many (usage: " + syntax.usage + ")");
    // These two checks come last because they need the converted arguments: the gamepad rule
    // depends on two of them together, and the bounds are looked up by argument index.
    if (command.name == "gamepad") parser.CheckGamepadValue(command);
    parser.CheckBounds(command, syntax);
    return command;
}

const ScriptParser::Syntax& ScriptParser::MatchCommand() {
    // The longest run of leading words that names a command: "expect pref int" before "expect".
    std::string words;
    const Syntax* match = nullptr;
    size_t matchedWords = 0;
    // The search goes on after a miss and after a match. For expect pref int coins 5 the first two
    // tries find nothing, the third matches and next_ becomes 3. For load Level1 the first word
    // matches, the longer try does not, and next_ stays at 1.
    for (size_t i = 0; i < tokens_.size() && i < 3; ++i) {
        // A quoted or '@' token is an argument and can never be part of a command name, so the
        // search ends there.
        if (tokens_[i].quoted || tokens_[i].objectRef) break;
        words += (i ? " " : "") + tokens_[i].text;
        for (const Syntax& s : Grammar()) {
            if (words == s.name) {
                match = &s;
                matchedWords = i + 1;
            }
        }
    }
    if (match) {
        next_ = matchedWords;
        return *match;
    }
    const std::string first = tokens_[0].text;
    // Reached when no entry matched. If the first word begins some longer command names, the
    // message lists their second parts: device alone reports that it needs one of them, and device
    // foo reports foo as unknown.
    std::string sub = Subcommands(CommandNames(), first);
    if (tokens_[0].quoted || sub.empty()) Fail("unknown command " + Quote(tokens_[0]));
    if (tokens_.size() == 1) Fail(first + " needs one of: " + sub);
    Fail("unknown " + first + " command " + Quote(tokens_[1]) + " (one of: " + sub + ")");
}

// Returns the next token and moves past it, or fails with the usage text when the line has run
// out. The reference points into tokens_, so that vector must not change while a caller holds it.
// `what` completes the sentence "NAME needs ...".
const ScriptToken& ScriptParser::Take(const Syntax& syntax, const char* what) {
    if (AtEnd())
        Fail(std::string(syntax.name) + " needs " + what + " (usage: " + syntax.usage + ")");
    return tokens_[next_++];
}

ScriptArg ScriptParser::ReadArg(Arg kind, const Syntax& syntax) {
    // Values and positions go their own way because they may take several tokens, or '@'
    // references, which the single-token path below refuses.
    if (kind == Arg::Value || kind == Arg::OptionalValue) return ReadValue(syntax);
    if (kind == Arg::Position) {
        if (AtEnd() || !tokens_[next_].Is("["))
            Fail(std::string(syntax.name) + " needs a position [x y z] (usage: " + syntax.usage +
                 ")");
        ++next_;
        ScriptArg position = ReadVector(syntax);
        // ReadVector also accepts 2 and 4 numbers, so the count is narrowed to three here.
        if (!position.value.Is<engine::Vector3>())
            Fail(std::string(syntax.name) + ": a position has 3 numbers [x y z]");
        return position;
    }
    const char* what = "more arguments";
    // This switch chooses the wording and the one further down converts the token. A new argument
    // kind needs a case in both: without one in the second, it falls to the default and fails for
    // any token.
    switch (kind) {
        case Arg::Name:
            what = "a name, path or key";
            break;
        case Arg::Text:
            what = "a \"quoted string\"";
            break;
        case Arg::Int:
            what = "a whole number";
            break;
        case Arg::Count:
            what = "a whole number (0 or more)";
            break;
        case Arg::Positive:
            what = "a whole number (1 or more)";
            break;
        case Arg::Number:
            what = "a number";
            break;
        case Arg::Duration:
        case Arg::OptionalDuration:
            what = "a number (0 or more)";
            break;
        case Arg::Member:
            what = "Component.member";
            break;
        case Arg::OnOff:
            what = "on or off";
            break;
        case Arg::Scene:
            what = "a scene name, build index or FILE.json";
            break;
        case Arg::Key:
            what = "a key name";
            break;
        case Arg::MouseButton:
            what = "left, right or middle";
            break;
        case Arg::PadInput:
            what = "a gamepad button or axis name";
            break;
        case Arg::AboveBelow:
            what = "above or below";
            break;
        case Arg::OptionalAdFormat:
            what =
                "an advert format (interstitial, rewarded, rewarded-interstitial, app-open, "
                "banner)";
            break;
        default:
            break;
    }
    const ScriptToken& token = Take(syntax, what);
    const std::string expected = std::string(syntax.name) + ": expected " + what + ", got " +
                                 Quote(token) + " (usage: " + syntax.usage + ")";
    // Quotes are required for Text, optional for Name and refused for the other kinds handled
    // here. So expect log needs "FRAGMENT" in quotes, while tap takes both Menu and "Main Menu".
    // An '@' reference or a bracket fits none of them.
    if (token.objectRef || ((kind != Arg::Name && kind != Arg::Text) && token.quoted) ||
        (kind == Arg::Text && !token.quoted) || token.Is("[") || token.Is("]"))
        Fail(expected);
    int i = 0;
    float f = 0;
    switch (kind) {
        case Arg::OptionalAdFormat:
            // The name is checked now but passed on as text, so whoever runs the command has to
            // parse it again.
            if (!adnet::ParseAdFormat(token.text)) Fail(expected);
            return ScriptArg{token.text};
        case Arg::Name:
        case Arg::Text:
            return ScriptArg{token.text};
        case Arg::Scene:
            // A whole number is taken as a build index before anything else, so load 3 gives an
            // int and load Level1 gives text. The type of the argument tells the handler which was
            // meant.
            if (ParseInt(token.text, i)) return ScriptArg{i};
            // Build order names have neither dots nor slashes; anything path-like is a file.
            if (token.text.find_first_of("./\\") != std::string::npos &&
                !token.text.ends_with(".json"))
                Fail(std::string(syntax.name) + ": " + Quote(token) +
                     " is not a scene of the build order, and a scene file must be a .json file");
            return ScriptArg{token.text};
        case Arg::Int:
        case Arg::Count:
        case Arg::Positive:
            // All three kinds share the parse and differ in their lower limit: frames 0 passes as
            // a Count, while fps 0 fails as a Positive. Upper limits are left to CheckBounds.
            if (!ParseInt(token.text, i) || (kind == Arg::Count && i < 0) ||
                (kind == Arg::Positive && i < 1))
                Fail(expected);
            return ScriptArg{i};
        case Arg::Number:
        case Arg::Duration:
        case Arg::OptionalDuration:
            // Stored as a float even when written as a whole number, so handlers can ask for a
            // float directly. Negative values pass for Number alone.
            if (!ParseNumber(token.text, f) || (kind != Arg::Number && f < 0)) Fail(expected);
            return ScriptArg{f};
        case Arg::Member: {
            const size_t dot = token.text.find('.');
            // Both sides of the first dot must be non-empty: Mover.speed passes, while .speed,
            // Mover. and Mover fail. Further dots are not looked at here.
            if (dot == 0 || dot == std::string::npos || dot + 1 == token.text.size())
                Fail(expected);
            return ScriptArg{token.text};
        }
        case Arg::OnOff:
            if (!token.Is("on") && !token.Is("off")) Fail(expected);
            // The word becomes a bool, true for on. AboveBelow does the same with true for above,
            // so handlers need not compare text.
            return ScriptArg{token.Is("on")};
        case Arg::AboveBelow:
            if (!token.Is("above") && !token.Is("below")) Fail(expected);
            return ScriptArg{token.Is("above")};
        case Arg::Key:
        case Arg::MouseButton:
        case Arg::PadInput:
            return ReadInputName(kind, token, expected);
        default:
            Fail(expected);
    }
}

// Names are kept as written and checked here, so that a typo stops the script before it runs.
ScriptArg ScriptParser::ReadInputName(Arg kind, const ScriptToken& token,
                                      const std::string& expected) {
    using engine::InputNames;
    if (token.quoted) Fail(expected);
    switch (kind) {
        case Arg::Key:
            // KeyCode::None is refused along with unknown names, even if ParseKey accepts it,
            // because there is no key to press. The input handlers dereference ParseKey's result
            // on the strength of this check.
            if (auto key = InputNames::ParseKey(token.text); !key || *key == engine::KeyCode::None)
                Fail(expected +
                     "; keys are named like W, Space, LeftShift, Escape, Return, "
                     "UpArrow, Alpha1, F1");
            return ScriptArg{token.text};
        case Arg::MouseButton:
            // Unlike keys and gamepad names, buttons are turned into their index right here, so
            // the mouse handlers read an int.
            if (token.Is("left")) return ScriptArg{0};
            if (token.Is("right")) return ScriptArg{1};
            if (token.Is("middle")) return ScriptArg{2};
            Fail(expected);
        default:
            if (!InputNames::ParseGamepadButton(token.text) &&
                !InputNames::ParseGamepadAxis(token.text))
                Fail(expected +
                     "; buttons are A, B, X, Y, Start, Back, LeftShoulder, DPadUp..., "
                     "axes LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger");
            return ScriptArg{token.text};
    }
}

// Expects both arguments to be present and the name to be a known button or axis, which ReadArg
// has made sure of. Since the allowed values depend on the name, they cannot be checked while the
// number is read: LeftX 0.5 is fine, A 0.5 is not.
void ScriptParser::CheckGamepadValue(const ScriptCommand& command) const {
    const std::string& name = command.args[0].Text();
    const float value = command.args[1].value.As<float>();
    if (engine::InputNames::ParseGamepadButton(name)) {
        if (value != 0.0f && value != 1.0f)
            Fail("gamepad " + name + ": a button is pressed (1) or released (0), got " +
                 command.args[1].value.ToString());
    } else if (value < -1.0f || value > 1.0f) {
        Fail("gamepad " + name + ": an axis value lies in -1..1, got " +
             command.args[1].value.ToString());
    }
}

namespace {

// One limit for one argument. `arg` counts from 0 and leaves out the words of the command name, so
// for device screen 0 is the width and 1 the height. Both min and max are allowed values, and
// `what` is the unit shown in the error.
struct Bound {
    std::string_view command;
    size_t arg;
    double min;
    double max;
    std::string_view what;
};

// Even at the fps limit of 1000 a hold of this length comes to 86,400,000 frames, which fits
// easily in the 64-bit counts used for frames.
constexpr double kOneDay = 86400.0;

// The limits of the numbers a script may give; a command or argument not listed is unbounded
// beyond its kind (a count is >= 0 and so on).
constexpr Bound kBounds[] = {
    {"fps", 0, 1, 1000, "frames per second"}, {"frames", 0, 0, 10'000'000, "frames"},
    {"seconds", 0, 0, kOneDay, "seconds"},    {"realtime", 0, 0, kOneDay, "seconds"},
    {"timescale", 0, 0, 100, "time scale"},   {"step", 0, 1, 10'000'000, "microseconds"},
    {"hold", 1, 0, kOneDay, "seconds"},       {"drag", 4, 0, kOneDay, "seconds"},
    {"walk-to", 1, 0, kOneDay, "seconds"},    {"drive-to", 1, 0, kOneDay, "seconds"},
    {"device refresh", 0, 1, 1000, "Hz"},     {"device screen", 0, 1, 16384, "pixels"},
    {"device screen", 1, 1, 16384, "pixels"}, {"ads latency", 0, 0, 600000, "milliseconds"},
};

}  // namespace

// Goes through the whole table instead of stopping at the first match, since a command may have
// limits on several arguments.
void ScriptParser::CheckBounds(const ScriptCommand& command, const Syntax& syntax) const {
    for (const Bound& bound : kBounds) {
        // The index test covers optional arguments that were left out: walk-to Door has no
        // args[1], so its limit does not apply.
        if (bound.command != command.name || bound.arg >= command.args.size()) continue;
        float number = 0.0f;
        if (!command.args[bound.arg].value.ToFloat(number)) continue;
        // A float holds whole numbers exactly up to 16,777,216, so the largest limit here,
        // 10,000,000, is compared without rounding.
        const double value = number;
        if (value >= bound.min && value <= bound.max) continue;
        Fail(command.name + ": " + NumberText(value) + " " + std::string(bound.what) +
             " is out of range, it must lie within " + NumberText(bound.min) + ".." +
             NumberText(bound.max) + " (usage: " + syntax.usage + ")");
    }
}

// The form of the token decides the type, and the order matters. Quoted text is taken before the
// keywords and numbers, so "true" and "12" in quotes stay text. An unquoted word that fits no form
// is an error rather than text.
ScriptArg ScriptParser::ReadValue(const Syntax& syntax) {
    const ScriptToken& token = Take(syntax, "a value");
    if (token.objectRef) return ScriptArg::ObjectReference(token.text);
    if (token.quoted) return ScriptArg{token.text};
    if (token.Is("[")) return ReadVector(syntax);
    if (token.Is("true") || token.Is("false")) return ScriptArg{token.Is("true")};
    // An argument without a value, which is different from the quoted text "none".
    if (token.Is("none")) return ScriptArg{};
    int i = 0;
    float f = 0;
    // Int is tried before float, so 12 becomes an int while 12.0 and 1.5 become floats. A whole
    // number too large for an int, such as 3000000000, falls through and becomes a float.
    if (ParseInt(token.text, i)) return ScriptArg{i};
    if (ParseNumber(token.text, f)) return ScriptArg{f};
    Fail(std::string(syntax.name) +
         ": expected a value (12, 1.5, true, false, none, \"text\", "
         "@PATH or [x y z]), got " +
         Quote(token) + "; text needs double quotes");
}

// The caller has already moved past the opening bracket. Reads up to and including the closing
// one; if the line ends first, Take reports that it is missing.
ScriptArg ScriptParser::ReadVector(const Syntax& syntax) {
    std::vector<float> parts;
    while (true) {
        const ScriptToken& token = Take(syntax, "the closing ] of a vector");
        if (token.Is("]")) break;
        float f = 0;
        if (token.quoted || token.objectRef || !ParseNumber(token.text, f))
            Fail(std::string(syntax.name) + ": a vector holds numbers only, got " + Quote(token));
        parts.push_back(f);
    }
    // The count of numbers picks the type, so [1 2] and [1 2 0] are different kinds of value.
    // Empty brackets end up in the default case with a count of 0.
    switch (parts.size()) {
        case 2:
            return ScriptArg{engine::Vector2(parts[0], parts[1])};
        case 3:
            return ScriptArg{engine::Vector3(parts[0], parts[1], parts[2])};
        case 4:
            return ScriptArg{engine::Vector4(parts[0], parts[1], parts[2], parts[3])};
        default:
            Fail(std::string(syntax.name) + ": a vector has 2, 3 or 4 numbers, got " +
                 std::to_string(parts.size()));
    }
}

// Never returns, which is why functions that end in a call to it need no return value after it.
void ScriptParser::Fail(const std::string& message) const {
    throw ScriptError(ScriptError::Kind::BadScript, lineNumber_, message);
}

}  // namespace app
