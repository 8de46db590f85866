// monkey: random player input over every screen, for the sanitizer builds.
//
//   monkey [--seed N] [--first-run F] [--runs K] [--seconds S] [--content DIR]
//
// Run k (0-based) uses seed N + k and starts in scene k of the build order, so a few runs
// cover every scene; each run plays S seconds of frames in a fresh game with its preferences
// in memory; a run whose game quits starts the game again in the same scene until its S
// seconds are played. Every action is printed; failing run k is replayed with
// --seed N --first-run k --runs 1.
// Exit 0 when every run ended, 1 on a thrown error, 2 on a bad command line; a sanitizer
// ends the process itself.

#include <algorithm>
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
    int firstRun = 0;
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
        if (flag == "--first-run")
            ok = ParseNumber(value, options.firstRun) && options.firstRun >= 0;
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

// One game from scene `scene` until `seconds` have passed or it quits; the seconds it played.
double PlayOneGame(const Options& options, int scene, std::uint64_t seed, double seconds,
                   int& actions) {
    app::HeadlessSession::Options sessionOptions;
    sessionOptions.contentDir = options.content;
    app::HeadlessSession session(sessionOptions);
    if (!session.LoadScene(scene)) {
        for (const std::string& error : session.loadErrors()) std::cout << "  " << error << '\n';
        throw std::runtime_error("scene " + std::to_string(scene) + " did not load");
    }
    Monkey monkey(session, seed, std::cout);
    monkey.Play(seconds);
    actions += monkey.actions();
    session.Shutdown();
    return monkey.elapsed();
}

int SceneCount(const Options& options) {
    app::HeadlessSession::Options sessionOptions;
    sessionOptions.contentDir = options.content;
    app::HeadlessSession session(sessionOptions);
    return static_cast<int>(session.world().scenes().buildOrder().size());
}

// A click on Quit ends a game, not the run: the game starts again (a new seed drawn from the
// run's) until the run's seconds are played.
void PlayOneRun(const Options& options, int scenes, int run) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(run);
    const int scene = scenes > 0 ? run % scenes : 0;
    std::cout << "run " << run << ": seed " << seed << ", scene " << scene << '\n';
    int actions = 0, games = 0;
    for (double played = 0.0; played < options.seconds; ++games) {
        const std::uint64_t gameSeed =
            seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(games);
        if (games > 0)
            std::cout << "run " << run << ": the game quit; game " << games << ", seed " << gameSeed
                      << '\n';
        played +=
            std::max(PlayOneGame(options, scene, gameSeed, options.seconds - played, actions), 1.0);
    }
    std::cout << "run " << run << ": " << actions << " actions, " << games << " games\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(std::vector<std::string_view>(argv + 1, argv + argc), options)) {
        std::cerr << "usage: monkey [--seed N] [--first-run F] [--runs K] [--seconds S] [--content "
                     "DIR]\n";
        return 2;
    }
    engine::Log::SetStderrEnabled(false);
    try {
        const int scenes = SceneCount(options);
        for (int run = options.firstRun; run < options.firstRun + options.runs; ++run)
            PlayOneRun(options, scenes, run);
    } catch (const std::exception& e) {
        std::cerr << "monkey: " << e.what() << '\n';
        return 1;
    }
    std::cout << "monkey: " << options.runs << " runs ended\n";
    return 0;
}
