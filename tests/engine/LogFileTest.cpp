/*
 * Points the process-wide log at a file in a temporary directory and reads the file back to check
 * line format and rotation. Since the log's settings are static, the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFileTest : public ::testing::Test {
  protected:
    // The process id keeps parallel runs apart, and clearing first removes leftovers of a run that
    // never reached TearDown.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ht-log-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        // The file is closed before its directory is deleted.
        engine::Log::CloseFile();
        engine::Log::SetFileLimit(engine::Log::kDefaultFileLimit);
        engine::Log::SetStderrEnabled(true);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogFileTest, FileLinesCarryTheirUtcTime) {
    ASSERT_TRUE(engine::Log::SetFile(dir_ / "game.log"));
    engine::Log::Warning("the store is busy");
    EXPECT_TRUE(std::regex_match(
        ReadAll(dir_ / "game.log"),
        std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ \[warning\] the store is busy\n)")));
}

TEST_F(LogFileTest, AFullFileRotatesToOneOlderFile) {
    engine::Log::SetFileLimit(200);
    std::ofstream(dir_ / "game.log") << std::string(300, 'x') << '\n';  // left by a last run
    ASSERT_TRUE(engine::Log::SetFile(dir_ / "game.log"));
    // The old content is 300 characters plus a newline, over the limit of 200, so opening the file
    // already rotates it.
    EXPECT_EQ(fs::file_size(dir_ / "game.log.1"), 301u);
    // Each line takes about 35 bytes, so 20 lines make some 700 and force several more rotations.
    for (int i = 0; i < 20; ++i) engine::Log::Info("line " + std::to_string(i));
    // The newest lines are in the two files, the oldest gone, and neither grows far past the
    // limit.
    const std::string both = ReadAll(dir_ / "game.log.1") + ReadAll(dir_ / "game.log");
    EXPECT_NE(both.find("[info] line 19\n"), std::string::npos);
    EXPECT_EQ(both.find("[info] line 0\n"), std::string::npos);
    // The extra 64 bytes leave room for the one line that crosses the limit.
    EXPECT_LT(fs::file_size(dir_ / "game.log"), 200u + 64u);
    EXPECT_LT(fs::file_size(dir_ / "game.log.1"), 200u + 64u);
}

}  // namespace
