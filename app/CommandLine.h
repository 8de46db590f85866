#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The flags of the houndtown executable.
class CommandLine {
  public:
    struct Options {
        bool headless = false;      // also implied by a script
        bool headlessFlag = false;  // --headless itself was given
        std::optional<std::filesystem::path> script;
        std::optional<std::filesystem::path> dataDir;
        std::optional<std::string> scene;
        std::optional<std::string> adsProfile;    // the simulated ad network's profile, or its file
        std::optional<std::string> remoteConfig;  // file or http(s) address
        bool help = false;
        bool version = false;
    };

    // `args` excludes the program name. Flags take their value as the next argument or after
    // '=' (--script=demo.hts). Nothing, and what was wrong in `error`, for a bad command line.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);

    static std::string Usage();
    static std::string VersionLine();
};

}  // namespace app
