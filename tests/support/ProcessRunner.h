#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs a program as a child process, without a shell, and collects what it wrote.
class ProcessRunner {
  public:
    struct Result {
        int exitCode = -1;  // 128 + the signal number when a signal ended it
        std::string out;
        std::string err;
    };

    // `environment` holds "NAME=value" entries and is all the child sees. Output goes through
    // files in `scratchDir`, which must exist.
    static Result Run(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment,
                      const std::filesystem::path& scratchDir);
};

}  // namespace testing_support
