/*
 * Runs a child process to its end with its output redirected into two files, then returns the exit
 * code and the contents of both. Files, unlike pipes, need no reading while the child runs, so a
 * large output cannot block it.
 */
#include "support/ProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace {

// The pointers refer into `strings`, which must stay alive and unchanged until the spawn call
// returns. The closing null marks the end of the list, as posix_spawn expects.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProcessRunner::Result ProcessRunner::Run(const std::string& program,
                                         const std::vector<std::string>& args,
                                         const std::vector<std::string>& environment,
                                         const std::filesystem::path& scratchDir) {
    const std::string outFile = (scratchDir / "child.stdout").string();
    const std::string errFile = (scratchDir / "child.stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are stdout and stderr. O_TRUNC drops what an earlier run left, and as
    // the file names are fixed, runs at the same time need separate scratch directories.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    // By convention the first argument is the program itself.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = environment;
    std::vector<char*> argvPointers = NullTerminated(argv);
    std::vector<char*> envPointers = NullTerminated(envp);

    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, and does not search PATH for
    // the program.
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                       argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawnError));

    int status = 0;
    // A signal arriving in this process can interrupt the wait; that is no failure, so it waits
    // again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed: " + std::string(std::strerror(errno)));
    }
    Result result;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    result.out = ReadAll(outFile);
    result.err = ReadAll(errFile);
    return result;
}

}  // namespace testing_support
