/*
 * Parses the arguments from left to right into one Options value, and holds the usage and version
 * texts. Each argument is cut at its first '=' to get the flag name; a flag that needs a value is
 * stored by ApplyValue, any other goes to ApplySwitch. The first argument that fits neither ends
 * the parse with an error, so no partly filled Options reaches the caller.
 */
#include "app/CommandLine.h"

#include <string_view>

namespace app {

namespace {

#ifdef HT_VERSION
constexpr const char* kVersion = HT_VERSION;
#else
constexpr const char* kVersion = "0.1.0";
#endif

// A flag added here needs its own branch in ApplyValue as well, or its value would land in the
// scene option.
bool TakesValue(std::string_view flag) {
    return flag == "--script" || flag == "--data-dir" || flag == "--scene" ||
           flag == "--ads-profile" || flag == "--remote-config";
}

// Leaves the options untouched and returns false for a flag it does not know, so that Parse can
// word the error.
bool ApplySwitch(std::string_view flag, CommandLine::Options& options) {
    if (flag == "--headless")
        options.headless = options.headlessFlag = true;
    else if (flag == "--help" || flag == "-h")
        options.help = true;
    else if (flag == "--version")
        options.version = true;
    else
        return false;
    return true;
}

void ApplyValue(std::string_view flag, const std::string& value, CommandLine::Options& options) {
    if (flag == "--script")
        options.script = value;
    else if (flag == "--data-dir")
        options.dataDir = value;
    else if (flag == "--ads-profile")
        options.adsProfile = value;
    else if (flag == "--remote-config")
        options.remoteConfig = value;
    else
        options.scene = value;
}

}  // namespace

std::optional<CommandLine::Options> CommandLine::Parse(const std::vector<std::string>& args,
                                                       std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Without an '=' this is the whole argument, so equal lengths mean that no value was
        // attached. "--script=a=b.hts" splits into "--script" and "a=b.hts".
        std::string_view flag = arg.substr(0, arg.find('='));
        if (TakesValue(flag)) {
            std::string value;
            if (flag.size() < arg.size()) {
                value = std::string(arg.substr(flag.size() + 1));
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, and the loop then skips it:
                // "--scene --help" asks for a scene called "--help".
                value = args[++i];
            } else {
                error = "option " + std::string(flag) + " needs a value";
                return std::nullopt;
            }
            // Catches "--scene=" as well as an empty argument after the flag.
            if (value.empty()) {
                error = "option " + std::string(flag) + " needs a non-empty value";
                return std::nullopt;
            }
            // A flag given twice keeps its last value.
            ApplyValue(flag, value, options);
        } else if (flag.size() < arg.size() || !ApplySwitch(arg, options)) {
            // A switch with a value attached, such as "--headless=1", also ends here.
            error = arg.starts_with("-") ? "unknown option " + std::string(arg)
                                         : "unexpected argument " + std::string(arg);
            return std::nullopt;
        }
    }
    // Done after the loop, so the order of the flags does not matter; headlessFlag stays as it
    // was, and a caller can still tell the two cases apart.
    if (options.script) options.headless = true;
    return options;
}

std::string CommandLine::Usage() {
    return "usage: houndtown [--headless] [--script FILE] [--data-dir DIR] [--scene NAME]\n"
           "                 [--ads-profile PROFILE|FILE] [--help] [--version]\n"
           "  --headless       run without a window\n"
           "  --script FILE    run a script (.hts) and exit; headless unless --windowed\n"
           "  --data-dir DIR   keep preferences and the log in DIR\n"
           "                   (default: $XDG_DATA_HOME/houndtown or ~/.local/share/houndtown)\n"
           "  --scene NAME     load this scene from the build order first\n"
           "  --ads-profile P  the simulated ad network: fill=0..1,latency=MS,fail=0..1,seed=N,\n"
           "                   duration=S,consent=required (or a file of them); scripts get no\n"
           "                   adverts unless asked, play in a window gets fill=1,latency=800\n"
           "  --remote-config SOURCE\n"
           "                   fetch the remote configuration from this file or http(s) address\n"
           "  --help           show this help\n"
           "  --version        show the version\n"
           "exit codes: 0 passed, 1 an expectation or command failed, 2 bad script or usage,\n"
           "            3 the data directory or preference store cannot be used\n";
}

std::string CommandLine::VersionLine() {
    return std::string("houndtown ") + kVersion;
}

}  // namespace app
