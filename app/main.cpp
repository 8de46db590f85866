#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessApp.h"
#include "app/ScriptRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::CommandLine::Parse(args, error);
    if (!options) {
        std::cerr << "houndtown: " << error << '\n' << app::CommandLine::Usage();
        return app::ScriptRunner::kBadScript;
    }
    if (options->help) {
        std::cout << app::CommandLine::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << app::CommandLine::VersionLine() << '\n';
        return 0;
    }
    if (!options->script) {
        // No window backend exists yet, display or not: the demo shows what the game can do.
        if (!options->headless)
            std::cout << "houndtown: windowed play is not available in this build; running the "
                         "headless demo instead"
                      << std::endl;
        else
            std::cout << "houndtown: no --script given; running the headless demo" << std::endl;
    }
    return app::HeadlessApp::Run(*options, std::cout, std::cerr);
}
