#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/device/BrowserLauncher.h"

namespace {

namespace fs = std::filesystem;

// A stand-in xdg-open on PATH that keeps running until the test lets it go, then notes the
// address it was given and exits. A launcher that waited for it would see it give up (exit 1)
// long after the test released it, or never return.
class BrowserLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ht-browser-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path handler = dir_ / "xdg-open";
        std::ofstream(handler) << "#!/bin/sh\n"
                               << "for i in $(seq 200); do\n"
                               << "  [ -e '" << Release().string() << "' ] && break\n"
                               << "  sleep 0.05\n"
                               << "done\n"
                               << "[ -e '" << Release().string() << "' ] || exit 1\n"
                               << "printf '%s' \"$1\" > '" << Opened().string() << "'\n";
        fs::permissions(handler, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path Release() const { return dir_ / "release"; }
    fs::path Opened() const { return dir_ / "opened"; }

    fs::path dir_;
    std::string oldPath_;
};

TEST_F(BrowserLauncherTest, ReturnsWhileTheHandlerIsStillRunning) {
    // Open comes back before the handler may finish: it is still waiting for the release.
    ASSERT_TRUE(engine::BrowserLauncher::Open("https://example.com/a b"));
    EXPECT_FALSE(fs::exists(Opened()));
    std::ofstream(Release()) << "go";
    for (int i = 0; i < 400 && !fs::exists(Opened()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::string opened;
    std::getline(std::ifstream(Opened()), opened);
    EXPECT_EQ(opened, "https://example.com/a b");  // one argument, never split by a shell
}

}  // namespace
