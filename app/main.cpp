/*
 * Turns the command line into one run, in a window or headless, and returns its exit code. Bad
 * arguments, help and version are settled first, before the display is probed.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/ScriptRunner.h"
#include "app/WindowedApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    // TakeFlags must come first because it removes the window's flags from `args`. If it fails,
    // Parse is skipped and `error` keeps its message; so once `options` holds a value,
    // `windowFlags` does too.
    auto windowFlags = app::WindowedApp::TakeFlags(args, error);
    auto options = windowFlags ? app::CommandLine::Parse(args, error) : std::nullopt;
    if (!options) {
        std::cerr << "houndtown: " << error << '\n'
                  << app::CommandLine::Usage() << app::WindowedApp::Usage();
        return app::ScriptRunner::kBadScript;
    }
    // Help wins over version when both are given, and either one wins over the conflict check
    // below.
    if (options->help) {
        std::cout << app::CommandLine::Usage() << app::WindowedApp::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << app::CommandLine::VersionLine() << '\n';
        return 0;
    }
    if (windowFlags->windowed && options->headlessFlag) {
        std::cerr << "houndtown: the window flags and --headless exclude each other\n";
        return app::ScriptRunner::kBadScript;
    }
    // The display is only probed when a window is wanted: headless runs never touch SDL.
    // A script runs in the window only when asked to (--windowed or --record).
    if (windowFlags->windowed || (!options->headless && app::WindowedApp::DisplayAvailable()))
        return app::WindowedApp::Run(*options, *windowFlags, std::cout, std::cerr);
    // Only a run without a window gets here. With no script and `headless` unset, the display
    // probe must have failed, which is what the first message reports.
    if (!options->script) {
        if (!options->headless)
            std::cout << "houndtown: windowed play is not available in this build without a "
                         "display (DISPLAY or WAYLAND_DISPLAY); running the headless demo instead"
                      << std::endl;
        else
            std::cout << "houndtown: no --script given; running the headless demo" << std::endl;
    }
    return app::HeadlessApp::Run(*options, std::cout, std::cerr);
}
