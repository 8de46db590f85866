// Kills a writer process in the middle of its saves, again and again, and checks that the
// store always reopens whole: one generation in every key, and none that was reported lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 25;
// Appended rather than "text" + std::to_string(n): GCC 12 at -O3 warns falsely on the latter.
std::string Numbered(const char* prefix, int64_t n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

// Keys k0 to k37 hold ints, k38 a float and k39 a string, so one generation spans 40 keys.
constexpr int kIntKeys = 38;

// The writer's stdout, read line by line; each line is a committed generation.
class WriterProcess {
  public:
    // Both pipe ends close on exec; the copy placed on stdout does not, so it is the writer's one
    // link to the pipe. If the pipe or the spawn fails, pid_ stays -1 and Started() returns false.
    explicit WriterProcess(const fs::path& storeFile) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string exe = HT_PREFS_CRASH_WRITER;
        const std::string store = storeFile.string();
        char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(store.c_str()), nullptr};
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // While this process held the write end, a dead writer would never show as end of output
        // and reads would wait out the timeout.
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~WriterProcess() {
        Kill();
        if (readFd_ >= 0) close(readFd_);
    }

    bool Started() const { return pid_ > 0; }

    // The next generation printed, or -1 at end of output or after a 10 s silence.
    int NextGeneration() {
        size_t end;
        // One read can bring several lines or part of one. With "4\n5\n6" buffered, two calls
        // return 4 and 5, and the third waits for the rest of 6.
        while ((end = buffer_.find('\n')) == std::string::npos) {
            if (!ReadMore(10'000)) return -1;
        }
        const int generation = std::stoi(buffer_.substr(0, end));
        buffer_.erase(0, end + 1);
        return generation;
    }

    // Kills the writer and returns the last generation it reported, counting what it wrote
    // after we stopped reading.
    int KillAndDrain(int lastSeen) {
        // Killing first makes the loop finite: lines already in the pipe stay readable, then
        // output ends. With lastSeen 3 and "4\n5\n" left, the result is 5.
        Kill();
        for (int g; (g = NextGeneration()) >= 0;) lastSeen = g;
        return lastSeen;
    }

  private:
    bool ReadMore(int timeoutMs) {
        pollfd pfd{readFd_, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0) return false;
        char chunk[256];
        const ssize_t n = read(readFd_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before the store file is opened again.
        // Resetting pid_ then turns the destructor's second Kill into a no-op.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int readFd_ = -1;
    std::string buffer_;
};

void BusyDelay(int iterations) {
    // volatile keeps the compiler from dropping the loop, whose only effect is the time it takes.
    volatile unsigned sink = 0;
    for (int i = 0; i < iterations; ++i) sink = sink + 1u;
}

// The generation every key holds, or -1 (with failures recorded) when they disagree.
int GenerationInStore(const PreferenceStore& store) {
    const int generation = store.GetInt("k0", -1);
    for (int i = 1; i < kIntKeys; ++i)
        EXPECT_EQ(store.GetInt(Numbered("k", i), -1), generation) << "k" << i;
    // For generation 7 these are 7.5 and "generation 7".
    EXPECT_EQ(store.GetFloat("k38", -1), static_cast<float>(generation) + 0.5f);
    EXPECT_EQ(store.GetString("k39"), Numbered("generation ", generation));
    return ::testing::Test::HasFailure() ? -1 : generation;
}

class PreferenceStoreCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / Numbered("houndtown-prefs-crash-", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(PreferenceStoreCrashTest, KillDuringSavesLosesNothingCommitted) {
    const fs::path file = dir_ / "prefs.db";
    // The fixed seed repeats the same line counts and delays, though the exact moment of the kill
    // still depends on scheduling.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> linesToRead(1, 6);
    std::uniform_int_distribution<int> delay(0, 300'000);
    int previous = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(Numbered("run ", run));
        int reported = 0;
        {
            WriterProcess writer(file);
            ASSERT_TRUE(writer.Started());
            for (int n = linesToRead(random); n > 0; --n) {
                const int generation = writer.NextGeneration();
                // reported starts at 0, so the first generation must be at least 1 and each later
                // one higher than the last.
                ASSERT_GT(generation, reported) << "the writer stopped or went backwards";
                reported = generation;
            }
            BusyDelay(delay(random));
            reported = writer.KillAndDrain(reported);
        }
        LogCapture log;
        auto store = PreferenceStore::OpenFile(file);
        const int generation = GenerationInStore(*store);
        ASSERT_GE(generation, reported) << "a committed save was lost";
        // The kill can land after a commit but before its line is printed, so with 5 reported the
        // store may hold 5 or 6.
        ASSERT_LE(generation, reported + 1) << "more than the one unreported save";
        ASSERT_GE(generation, previous);
        // The message part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
        previous = generation;
    }
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
}

TEST_F(PreferenceStoreCrashTest, AnotherProcessCannotOpenAStoreThisOneHolds) {
    const fs::path file = dir_ / "prefs.db";
    auto store = PreferenceStore::OpenFile(file);
    store->SetInt("k0", 41);
    ASSERT_TRUE(store->Save());

    WriterProcess writer(file);
    ASSERT_TRUE(writer.Started());
    // The first store is still open, so the writer must end without printing a generation.
    EXPECT_EQ(writer.NextGeneration(), -1) << "the writer saved into a store it does not own";
    EXPECT_EQ(store->GetInt("k0"), 41);
}

}  // namespace
}  // namespace engine
