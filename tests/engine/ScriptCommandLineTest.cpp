/*
 * Checks how the program's arguments become options and how the folder for its saved data is
 * chosen. Both are tested without starting the program: the arguments are passed as a list, and
 * the environment comes from a function that reads a map. Failures come back as an empty result
 * with a message in the error string.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"

namespace app {
namespace {

// Covers both spellings of a value, after a blank and after "=". The bad cases show that the "="
// form is refused for a flag that takes no value, with the whole argument quoted in the message.
TEST(ScriptCommandLineTest, ReadsFlagsWithTheirValues) {
    std::string error;
    auto options =
        CommandLine::Parse({"--script", "a.hts", "--data-dir=/tmp/d", "--scene", "Sandbox"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless) << "a script implies headless";
    EXPECT_EQ(options->script->string(), "a.hts");
    EXPECT_EQ(options->dataDir->string(), "/tmp/d");
    EXPECT_EQ(*options->scene, "Sandbox");

    options = CommandLine::Parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->script);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case bad[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--headless=yes"}, "unknown option --headless=yes"},
        {{"--scene"}, "option --scene needs a value"},
        {{"--script="}, "option --script needs a non-empty value"},
        {{"game.hts"}, "unexpected argument game.hts"},
    };
    for (const Case& c : bad) {
        // Parse writes into the same string for each case, so it is emptied first. Otherwise a
        // message left by the previous case could be taken for this one's.
        error.clear();
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptCommandLineTest, DataDirectoryFollowsTheXdgRules) {
    struct Case {
        std::optional<std::string> explicitDir;
        std::map<std::string, std::string> environment;
        const char* expected;  // nullptr: no directory can be found
    };
    // An explicit folder wins and is used as it stands, while the places taken from the
    // environment get a "houndtown" folder of their own. A relative XDG_DATA_HOME is passed over
    // in favour of HOME, as the XDG rules ask.
    const Case cases[] = {
        {"/given", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/given"},
        {std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/houndtown"},
        {std::nullopt,
         {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/houndtown"},
        {std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share/houndtown"},
        {std::nullopt, {{"HOME", "/home/u"}}, "/home/u/.local/share/houndtown"},
        {std::nullopt, {}, nullptr},
    };
    for (const Case& c : cases) {
        // Looks names up in the case's map, so the result does not depend on the environment the
        // tests run in. A missing name gives nullopt, which differs from a name that is set but
        // empty.
        auto environment = [&c](const char* name) -> std::optional<std::string> {
            auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        };
        std::optional<std::filesystem::path> given;
        if (c.explicitDir) given = *c.explicitDir;
        std::string error;
        auto dir = DataDirectory::Locate(given, environment, error);
        if (!c.expected) {
            EXPECT_FALSE(dir);
            EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
            // There is no directory to look into here, so the checks below, which dereference it,
            // have to be skipped.
            continue;
        }
        ASSERT_TRUE(dir) << error;
        EXPECT_EQ(dir->root().string(), c.expected);
        EXPECT_EQ(dir->PreferencesFile().string(), std::string(c.expected) + "/prefs.db");
    }
}

}  // namespace
}  // namespace app
