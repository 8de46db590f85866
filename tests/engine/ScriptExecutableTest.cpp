/*
 * Runs the built program as a child process and judges it from outside, by its exit code, its two
 * output streams and the files it leaves. Each test writes its scripts into a scratch folder,
 * launches the program on them and may then open the preference store to see what was saved.
 * Together the tests set out the exit codes: 0 for a pass, 1 for an expectation that did not hold,
 * 2 for arguments or scripts that cannot be used, and 3 for a store held by another process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "support/ProcessRunner.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::ProcessRunner;

// The real houndtown binary, run without a shell, in a scratch HOME of its own.
class ScriptExecutableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart, and the test's name
        // keeps the tests of one program apart.
        scratch_ = fs::path(::testing::TempDir()) / ("houndtown-exe-" + std::to_string(getpid())) /
                   info->name();
        // A run that was cut short may have left a folder under a reused process id, and an old
        // store in it would change the results.
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "home");
        // HOME points into the scratch folder, so a launch without --data-dir saves there and not
        // in the home of whoever runs the tests.
        environment_ = {"HOME=" + (scratch_ / "home").string()};
    }
    // Removes the folder named after the process id, one level above scratch_, so that no empty
    // parent stays behind.
    void TearDown() override { fs::remove_all(scratch_.parent_path()); }

    fs::path Script(const std::string& name, const std::string& text) {
        fs::path file = scratch_ / name;
        std::ofstream(file) << text;
        return file;
    }

    ProcessRunner::Result Launch(const std::vector<std::string>& args) {
        return ProcessRunner::Run(HT_HOUNDTOWN_EXE, args, environment_, scratch_);
    }

    // Only names the folder. The launched program is left to create it.
    std::string DataDir() const { return (scratch_ / "data").string(); }

    fs::path scratch_;
    std::vector<std::string> environment_;
};

TEST_F(ScriptExecutableTest, ExitCodesTellPassFailAndMisuseApart) {
    const std::string pass =
        Script("pass.hts", "pref set int coins 1\nexpect pref int coins 1\n").string();
    const std::string fail =
        Script("fail.hts", "pref set int coins 1\nexpect pref int coins 2\n").string();
    const std::string bad = Script("bad.hts", "frames 1\nfly away\n").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* stdoutFragment;
        const char* stderrFragment;
    };
    // The cases share one data folder, so coins may already be stored when a script starts. That
    // does no harm, since the scripts that check coins set it first. The ":2:" fragments are
    // script lines: in fail.hts the second line expects 2 where the first has just set 1, and in
    // bad.hts the second line holds the unknown command.
    const std::vector<Case> cases = {
        {{"--version"}, 0, "houndtown 0.1.0", ""},
        {{"--help"}, 0, "usage: houndtown", ""},
        {{"--bogus"}, 2, "", "unknown option --bogus\nusage: houndtown"},
        {{"stray"}, 2, "", "unexpected argument stray"},
        {{"--script"}, 2, "", "option --script needs a value"},
        {{"--data-dir", DataDir(), "--script", pass}, 0, "2 commands, all passed", ""},
        {{"--data-dir=" + DataDir(), "--script=" + pass}, 0, "all passed", ""},
        {{"--data-dir", DataDir(), "--script", fail},
         1,
         "",
         ":2: error: expected pref coins = 2, found 1"},
        {{"--data-dir", DataDir(), "--script", bad}, 2, "", ":2: error: unknown command fly"},
        {{"--data-dir", DataDir(), "--script", (scratch_ / "none.hts").string()},
         2,
         "",
         "cannot read script"},
        {{"--data-dir", DataDir(), "--script", scratch_.string()},
         2,
         "",
         "(it must be a readable file)"},
        {{"--data-dir", DataDir(), "--scene", "Nope", "--script", pass},
         2,
         "",
         "scene \"Nope\" is not in the build order"},
        {{"--data-dir", DataDir(), "--ads-profile", "fill=1,latency=50", "--script", pass},
         0,
         "all passed",
         ""},
        {{"--data-dir", DataDir(), "--ads-profile", "fill=3", "--script", pass},
         2,
         "",
         "--ads-profile: \"fill=3\": a share from 0 to 1 is expected"},
        {{"--data-dir", DataDir(), "--ads-profile", (scratch_ / "none.txt").string(), "--script",
          pass},
         2,
         "",
         "--ads-profile: cannot read"},
    };
    for (const Case& c : cases) {
        // Put in front of each failure message, as the loop alone would not show which launch went
        // wrong.
        const std::string shown = ::testing::PrintToString(c.args);
        ProcessRunner::Result result = Launch(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << shown << "\n" << result.err;
        EXPECT_NE(result.out.find(c.stdoutFragment), std::string::npos) << shown << "\n"
                                                                        << result.out;
        EXPECT_NE(result.err.find(c.stderrFragment), std::string::npos) << shown << "\n"
                                                                        << result.err;
        // Tallies of that form are read by other tools as test results: scripts stop at the
        // first failure and never print one.
        EXPECT_FALSE(std::regex_search(result.out, std::regex("[0-9]+ passed, [0-9]+ failed")));
    }
}

TEST_F(ScriptExecutableTest, ASecondProcessOnTheSameStoreIsTurnedAway) {
    const std::string script = Script("ok.hts", "pref set int coins 5\n").string();
    {
        // Opens the store in the test's own process, which makes the launched program the second
        // one to ask for it.
        auto held = engine::PreferenceStore::OpenFile(scratch_ / "data" / "prefs.db");
        ProcessRunner::Result result = Launch({"--data-dir", DataDir(), "--script", script});
        EXPECT_EQ(result.exitCode, 3) << result.err;
        EXPECT_NE(result.err.find("in use by another process"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << "no command ran";
        // The script would have set coins, so its absence shows that the refused launch wrote
        // nothing to the store.
        EXPECT_FALSE(held->HasKey("coins"));
    }
    // The block above has ended and held is gone with it, so the same launch must now succeed.
    // This shows that the refusal came from the open store and not from the arguments.
    ProcessRunner::Result result = Launch({"--data-dir", DataDir(), "--script", script});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(engine::PreferenceStore::OpenFile(scratch_ / "data" / "prefs.db")->GetInt("coins"),
              5);
}

TEST_F(ScriptExecutableTest, DataGoesToTheUsersDataDirectoryByDefault) {
    const std::string script = Script("save.hts", "pref set int coins 7\nsave\n").string();
    // No --data-dir is given, and the environment names just HOME, so the folder has to be worked
    // out from there.
    ASSERT_EQ(Launch({"--script", script}).exitCode, 0);
    const fs::path home = scratch_ / "home" / ".local" / "share" / "houndtown";
    EXPECT_TRUE(fs::exists(home / "prefs.db"));

    // HOME stays set beside the new variable, so finding the store under xdg shows that
    // XDG_DATA_HOME takes precedence.
    environment_.push_back("XDG_DATA_HOME=" + (scratch_ / "xdg").string());
    ProcessRunner::Result result = Launch({"--script", script});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(scratch_ / "xdg" / "houndtown" / "prefs.db"));
    EXPECT_TRUE(fs::exists(scratch_ / "xdg" / "houndtown" / "houndtown.log"));
}

TEST_F(ScriptExecutableTest, WithoutAScriptTheDemoRuns) {
    ProcessRunner::Result result = Launch({"--data-dir", DataDir()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // With a start position of 0, rfind can only match at the very beginning, so this checks that
    // the output starts with the notice.
    EXPECT_EQ(result.out.rfind("houndtown: windowed play is not available in this build", 0), 0u)
        << result.out;
    EXPECT_NE(result.out.find("demo.hts: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("all passed"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace app
