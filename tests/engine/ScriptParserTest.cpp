/*
 * Checks how script text becomes commands, without running them. Single lines go through
 * ParseLine, which covers the kinds of argument, the messages for mistakes and the limits on
 * numbers. Whole scripts go through Parse, which adds the rules that need more than one line: line
 * numbers, nothing after quit, and what a player-only script may hold. Mistakes arrive as a
 * ScriptError that carries its kind and line. The last test compares the parser's list of commands
 * with what the executor can run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptError.h"
#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"

namespace app {
namespace {

using engine::Value;

// Passes 7 as the line number so that the tests for mistakes can check that the number given here
// comes back in the error.
ScriptCommand Parse(const std::string& line) {
    return ScriptParser::ParseLine(line, 7);
}

TEST(ScriptParserTest, ReadsArgumentsOfEveryKind) {
    // The command keeps its source text without the trailing comment and the blanks before it,
    // with quotes and escapes as written. The arguments hold the text after quotes are removed and
    // escapes resolved.
    ScriptCommand set = Parse(R"(set "Canvas/Start Button" Text.text "say \"hi\" \\ bye"  # x)");
    EXPECT_EQ(set.name, "set");
    EXPECT_EQ(set.text, R"(set "Canvas/Start Button" Text.text "say \"hi\" \\ bye")");
    ASSERT_EQ(set.args.size(), 3u);
    EXPECT_EQ(set.args[0].Text(), "Canvas/Start Button");
    EXPECT_EQ(set.args[1].Text(), "Text.text");
    EXPECT_EQ(set.args[2].Text(), R"(say "hi" \ bye)");

    struct Case {
        const char* value;
        Value expected;
    };
    // How a value is written decides its type: 12 is an integer, while a point or an exponent
    // makes it a float, so 2e3 is the float 2000. Quotes keep "12" a string, and the count of
    // numbers in brackets picks the vector type.
    const Case values[] = {
        {"12", Value(12)},
        {"-3", Value(-3)},
        {"1.5", Value(1.5f)},
        {"2e3", Value(2000.0f)},
        {"true", Value(true)},
        {"false", Value(false)},
        {"none", Value()},
        {"\"12\"", Value("12")},
        {"[1 2]", Value(engine::Vector2(1, 2))},
        {"[1 -2 3.5]", Value(engine::Vector3(1, -2, 3.5f))},
        {"[0 0.5 1 1]", Value(engine::Vector4(0, 0.5f, 1, 1))},
    };
    for (const Case& c : values) {
        ScriptCommand command = Parse(std::string("set A B.c ") + c.value);
        // Stops the test if an argument is missing, since args[2] would otherwise be read past the
        // end.
        ASSERT_EQ(command.args.size(), 3u) << c.value;
        // Compares which type the value holds. The text form alone could look the same for the
        // integer 12 and the string "12".
        EXPECT_EQ(command.args[2].value.data.index(), c.expected.data.index()) << c.value;
        EXPECT_EQ(command.args[2].value.ToString(), c.expected.ToString()) << c.value;
    }

    // After "@" comes the path of an object, kept apart from ordinary text. The quotes are needed
    // only because this path holds a blank.
    ScriptCommand ref = Parse(R"(call A B.c @"Canvas/My Dog")");
    ASSERT_TRUE(ref.args[2].objectPath.has_value());
    EXPECT_EQ(*ref.args[2].objectPath, "Canvas/My Dog");
    EXPECT_EQ(*Parse("call A B.c @Canvas/Dog").args[2].objectPath, "Canvas/Dog");
    EXPECT_EQ(Parse("call A B.Reset").args.size(), 2u) << "the argument of call is optional";

    EXPECT_EQ(Parse("load 0").args[0].value.As<int>(), 0);
    EXPECT_EQ(Parse("load Sandbox").args[0].Text(), "Sandbox");
    // A command's name can take up several words. They are joined into one, and only what follows
    // counts as arguments.
    EXPECT_EQ(Parse("expect pref float volume 0.75").name, "expect pref float");
    EXPECT_EQ(Parse("pref set string name Rex").args[1].Text(), "Rex");
    EXPECT_TRUE(Parse("device internet on").args[0].value.As<bool>());
    // A line without a command is not a mistake. It comes back with an empty name, by which a
    // caller can tell it from a real one.
    EXPECT_TRUE(Parse("   # only a comment").name.empty());
    EXPECT_TRUE(Parse("").name.empty());
}

TEST(ScriptParserTest, RefusesMistakesWithTheirLine) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    // The fragments cover the part of a message that helps someone mend a script: the command,
    // what was expected and what was found. Numbers are refused on two grounds, with different
    // wording: "frames -1" is not the kind of number asked for, while "frames 10000001" is a whole
    // number but lies beyond the limit.
    const Case cases[] = {
        {"jump 3", "unknown command jump"},
        {"expect colour red", "unknown expect command colour"},
        {"device", "device needs one of: memory, model"},
        {"tap", "tap needs a name, path or key (usage: tap PATH)"},
        {"tap A B", "too many arguments: B is one too many"},
        {"frames 1.5", "frames: expected a whole number (0 or more), got 1.5"},
        {"frames -1", "expected a whole number (0 or more)"},
        {"fps 0", "expected a whole number (1 or more)"},
        {"seconds -2", "expected a number (0 or more)"},
        {"expect text A hello", "expected a \"quoted string\", got hello"},
        {"set A text \"x\"", "expected Component.member, got text"},
        {"set A B.c hello", "text needs double quotes"},
        {"set A B.c [1 2 3", "needs the closing ] of a vector"},
        {"set A B.c [1]", "a vector has 2, 3 or 4 numbers, got 1"},
        {"set A B.c [1 \"2\"]", "a vector holds numbers only"},
        {"print \"open", "unterminated string"},
        {"print \"a\\nb\"", "unknown escape \\n"},
        {"print \"a\"b", "a string must end at a blank"},
        {"print x\"a\"", "a quote inside a word"},
        {"device internet maybe", "expected on or off, got maybe"},
        {"pref set int coins 99999999999", "expected a whole number"},
        {"timescale nan", "expected a number (0 or more)"},
        {"key down Jump", "got Jump (usage: key down NAME); keys are named like W, Space"},
        {"key up None", "key up: expected a key name, got None"},
        {"hold W", "hold needs a number (0 or more)"},
        {"mouse down centre", "expected left, right or middle, got centre"},
        {"gamepad Turbo 1", "expected a gamepad button or axis name, got Turbo (usage"},
        {"gamepad A 0.5", "gamepad A: a button is pressed (1) or released (0), got 0.5"},
        {"gamepad LeftX 2", "gamepad LeftX: an axis value lies in -1..1, got 2"},
        {"expect position Car 1 2 3 0.5", "expect position needs a position [x y z]"},
        {"expect position Car [1 2] 0.5", "a position has 3 numbers"},
        {"expect speed Car faster 30", "expected above or below, got faster"},
        // Times, rates and counts beyond what a run can do.
        {"seconds 1e30", "seconds: 1e+30 seconds is out of range, it must lie within 0..86400"},
        {"seconds 86400.5", "it must lie within 0..86400"},
        {"realtime 1e30", "realtime: 1e+30 seconds is out of range"},
        {"timescale 3e38",
         "timescale: 3e+38 time scale is out of range, it must lie within 0..100"},
        {"timescale 100.5", "within 0..100"},
        {"fps 1001", "fps: 1001 frames per second is out of range, it must lie within 1..1000"},
        {"frames 10000001", "frames: 1e+07 frames is out of range"},
        {"frames 99999999999", "expected a whole number (0 or more)"},
        {"step 10000001", "step: 1e+07 microseconds is out of range"},
        {"hold W 1e9", "hold: 1e+09 seconds is out of range"},
        {"walk-to Car 1e9", "walk-to: 1e+09 seconds is out of range"},
        {"device screen 20000 720", "device screen: 20000 pixels is out of range"},
        {"ads fill banners", "ads fill: expected an advert format (interstitial, rewarded"},
        {"ads latency 700000", "milliseconds is out of range, it must lie within 0..600000"},
        {"ads finish now", "ads finish"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.line);
            // Reached only if Parse did not throw. The failure is recorded and the loop goes on,
            // so one run shows all lines that were wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            // BadScript marks a mistake in the text itself, as opposed to an expectation that
            // fails while the script runs.
            EXPECT_EQ(e.kind(), ScriptError::Kind::BadScript);
            EXPECT_EQ(e.line(), 7) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.line << " -> " << e.what();
        }
    }
}

// The counterpart to the refusals above: the limits themselves belong to the range. So "fps 1000"
// passes where 1001 is refused, and "timescale 100" passes where 100.5 is not.
TEST(ScriptParserTest, TakesTimesRatesAndCountsAtTheirBounds) {
    for (const char* line :
         {"seconds 86400", "realtime 0", "timescale 100", "timescale 0", "fps 1000", "fps 1",
          "frames 10000000", "step 10000000", "hold W 86400", "device screen 16384 1"})
        EXPECT_NO_THROW(Parse(line)) << line;
}

TEST(ScriptParserTest, NumbersLinesAndRefusesCommandsAfterQuit) {
    std::vector<ScriptCommand> commands = ScriptParser::Parse("# head\n\nframes 1\r\nquit\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].text, "frames 1") << "a CRLF line end is a blank";
    EXPECT_EQ(commands[1].line, 4);

    try {
        ScriptParser::Parse("quit\n# fine\nframes 1\n");
        ADD_FAILURE() << "a command after quit was accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(std::string(e.what()).find("after quit (line 1)"), std::string::npos);
    }
}

TEST(ScriptParserTest, PlayerOnlyScriptsAreRefusedWhatAPlayerCannotDo) {
    const char* refused[] = {
        "call Canvas/Probe ScriptProbe.Shout \"hi\"",
        "set Canvas/Title Text.text \"x\"",
        "pref set int coins 5",
        "pref set float volume 0.5",
        "pref set string name Rex",
        "pref delete coins",
        "pref delete-all",
        "tap Canvas/Start",
        "timescale 0",
    };
    for (const char* line : refused) {
        try {
            ScriptParser::Parse(std::string("player-only  # hands only\nframes 1\n") + line + "\n");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.kind(), ScriptError::Kind::BadScript);
            EXPECT_EQ(e.line(), 3) << line;
            // ParseLine accepts the very line that was refused, because the ban depends on the
            // script's first command and is applied by Parse. This also gives the full name, such
            // as "pref set int", that the message must hold.
            const std::string name = ScriptParser::ParseLine(line, 3).name;
            EXPECT_NE(std::string(e.what()).find(name + " (line 3) is not something a player"),
                      std::string::npos)
                << e.what();
        }
    }
    // The count of 16 includes player-only and quit, which are commands themselves. Changing the
    // device, saving and checking are allowed, as they do not reach into the game's objects.
    EXPECT_EQ(ScriptParser::Parse("player-only\nload 0\nclick A\nkey down W\nhold Space 1\n"
                                  "touch 1 2\ndrag 1 2 3 4 0.5\nmouse wheel -1\ngamepad A 1\n"
                                  "device screen 800 600\nsave\npause\nresume\nprint \"x\"\n"
                                  "expect speed Car above 30\nquit\n")
                  .size(),
              16u);
    EXPECT_EQ(ScriptParser::Parse("tap A\nset A B.c 1\n").size(), 2u)
        << "other scripts may still reach inside";
    try {
        ScriptParser::Parse("frames 1\nplayer-only\n");
        ADD_FAILURE() << "player-only accepted on a later line";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("must be the first command"), std::string::npos);
    }
}

// The parser knows the names and the executor does the work, so a command added to the parser
// alone would be accepted and then have nothing to run it. Going through the parser's own list
// means that a new command is checked without touching this test.
TEST(ScriptParserTest, EveryCommandOfTheLanguageCanRun) {
    for (const std::string& name : ScriptParser::CommandNames())
        EXPECT_TRUE(ScriptExecutor::Handles(name)) << name;
}

}  // namespace
}  // namespace app
