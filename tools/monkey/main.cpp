// monkey: random player input over every screen, for the sanitizer builds.
//
//   monkey [--seed N] [--runs K] [--seconds S] [--content DIR]
//
// Run k (0-based) uses seed N + k and starts in scene k of the build order, so a few runs
// cover every scene; each run plays S seconds of frames in a fresh game with its preferences
// in memory. Every action is printed; a failing run is replayed with --seed and --runs 1.
// Exit 0 when every run ended, 1 on a thrown error, 2 on a bad command line; a sanitizer
// ends the process itself.

#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "tools/monkey/Monkey.h"

namespace {

struct Options {
    std::uint64_t seed = 1;
    int runs = 1;
    double seconds = 60.0;
    std::string content = HT_CONTENT_DIR;
};

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool Parse(const std::vector<std::string_view>& args, Options& options) {
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string_view flag = args[i], value = args[i + 1];
        bool ok = false;
        if (flag == "--seed") ok = ParseNumber(value, options.seed);
        if (flag == "--runs") ok = ParseNumber(value, options.runs) && options.runs > 0;
        if (flag == "--seconds")
            ok = ParseNumber(value, options.seconds) && options.seconds > 0 &&
                 options.seconds <= 86400;
        if (flag == "--content") ok = (options.content = value, true);
        if (!ok) {
            std::cerr << "monkey: bad " << flag << " '" << value << "'\n";
            return false;
        }
    }
    return args.size() % 2 == 0;
}

void PlayOneRun(const Options& options, int run) {
    app::HeadlessSession::Options sessionOptions;
    sessionOptions.contentDir = options.content;
    app::HeadlessSession session(sessionOptions);
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(run);
    const int scenes = static_cast<int>(session.world().scenes().buildOrder().size());
    const int scene = scenes > 0 ? run % scenes : 0;
    std::cout << "run " << run << ": seed " << seed << ", scene " << scene << '\n';
    if (!session.LoadScene(scene)) {
        for (const std::string& error : session.loadErrors()) std::cout << "  " << error << '\n';
        throw std::runtime_error("scene " + std::to_string(scene) + " did not load");
    }
    Monkey monkey(session, seed, std::cout);
    monkey.Play(options.seconds);
    std::cout << "run " << run << ": " << monkey.actions() << " actions, "
              << (session.world().quitRequested() ? "the game quit" : "still playing") << '\n';
    session.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(std::vector<std::string_view>(argv + 1, argv + argc), options)) {
        std::cerr << "usage: monkey [--seed N] [--runs K] [--seconds S] [--content DIR]\n";
        return 2;
    }
    engine::Log::SetStderrEnabled(false);
    try {
        for (int run = 0; run < options.runs; ++run) PlayOneRun(options, run);
    } catch (const std::exception& e) {
        std::cerr << "monkey: " << e.what() << '\n';
        return 1;
    }
    std::cout << "monkey: " << options.runs << " runs ended\n";
    return 0;
}
