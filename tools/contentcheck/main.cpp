// contentcheck: plays every scene of the build order headless and compares what a player
// would run into with the known gaps (docs/SCENES.md, "Content check").
//
//   contentcheck [--content DIR] [--sources DIR]... [--baseline FILE] [--write-baseline]
//                [--list] [--no-clicks] [--verbose]

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/KnownGaps.h"

namespace {

// The path is joined to HT_SOURCE_DIR by the compiler, so that macro must be a string literal.
struct Arguments {
    contentcheck::ContentCheck::Options check;
    std::filesystem::path baseline = HT_SOURCE_DIR "/tests/content/known-gaps.txt";
    bool writeBaseline = false;
    bool list = false;
};

// Returns the exit code for main to pass on: 2 means the check could not run, as opposed to 1 for
// a content mismatch.
int Usage(const std::string& why) {
    std::cerr << "contentcheck: " << why
              << "\nusage: contentcheck [--content DIR] [--sources DIR]... [--baseline FILE]"
                 " [--write-baseline] [--list] [--no-clicks] [--verbose]\n";
    return 2;
}

// Defaults for the content folder are set before the loop so that an option can replace them.
// Parsing stops at the first bad argument with `error` set, leaving `args` partly filled.
bool Parse(int argc, char** argv, Arguments& args, std::string& error) {
    args.check.contentDir = HT_CONTENT_DIR;
    bool sourcesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the path, so the loop does not read it again as an option. Null means
        // the option was the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--write-baseline") {
            args.writeBaseline = true;
        } else if (arg == "--list") {
            args.list = true;
        } else if (arg == "--verbose") {
            args.check.verbose = true;
        } else if (arg == "--no-clicks") {
            args.check.clickButtons = false;
        } else if (arg == "--content" || arg == "--sources" || arg == "--baseline") {
            const char* v = value();
            if (!v) {
                error = arg + " needs a path";
                return false;
            }
            if (arg == "--content") args.check.contentDir = v;
            if (arg == "--baseline") args.baseline = v;
            if (arg == "--sources") {
                // May be given several times and adds up, while a repeated --content or --baseline
                // keeps the last value.
                args.check.sourceDirs.emplace_back(v);
                sourcesGiven = true;
            }
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    // Folders given by the user replace the default pair instead of adding to it.
    if (!sourcesGiven) args.check.sourceDirs = {HT_SOURCE_DIR "/game", HT_SOURCE_DIR "/packages"};
    return true;
}

// Prints a heading whenever the scene differs from the previous problem's, so problems of one
// scene must be adjacent to share a heading.
void PrintGrouped(const std::vector<contentcheck::ContentProblem>& problems) {
    std::string scene;
    for (const auto& p : problems) {
        if (p.scene != scene) std::cout << (scene.empty() ? "" : "\n") << p.scene << ":\n";
        scene = p.scene;
        std::cout << "  " << (p.path.empty() ? "" : p.path + ": ") << p.what
                  << (p.detail.empty() ? "" : " [" + p.detail + "]") << "\n";
    }
}

}  // namespace

// Exit codes: 0 when the problems match the known gaps or the file was written, 1 when they
// differ, 2 when the arguments are wrong or the file cannot be read or written.
int main(int argc, char** argv) {
    Arguments args;
    std::string error;
    if (!Parse(argc, argv, args, error)) return Usage(error);
    const auto problems = contentcheck::ContentCheck(args.check).Run();
    // Listing does not replace the comparison: it runs first and the rest goes on as usual.
    if (args.list) PrintGrouped(problems);
    // Comes before the file is read, so a first baseline can be made where none exists. It accepts
    // whatever was found and returns 0 without comparing.
    if (args.writeBaseline) {
        if (!contentcheck::KnownGaps::Write(args.baseline, problems, error)) {
            std::cerr << "contentcheck: " << error << "\n";
            return 2;
        }
        std::cout << "contentcheck: wrote " << problems.size() << " known gaps to "
                  << args.baseline.string() << "\n";
        return 0;
    }
    contentcheck::KnownGaps gaps;
    if (!gaps.Read(args.baseline, error)) {
        std::cerr << "contentcheck: " << error << " (make it with --write-baseline)\n";
        return 2;
    }
    // Both directions count: with known gaps A and B and problems B and C, C is printed as new, A
    // as gone, and the exit code is 1.
    const auto result = gaps.Compare(problems);
    for (const auto& p : result.unexpected) std::cout << "new problem: " << p.Describe() << "\n";
    for (const auto& key : result.gone)
        std::cout << "fixed, remove from " << args.baseline.filename().string() << ": " << key
                  << "\n";
    std::cout << "contentcheck: " << problems.size() << " problems, " << result.unexpected.size()
              << " new, " << result.gone.size() << " known gaps gone\n";
    if (!result.clean())
        std::cout << "contentcheck: fix the new problems; when gaps are fixed (or a fix is merged),"
                     " remake the file with --write-baseline\n";
    return result.clean() ? 0 : 1;
}
