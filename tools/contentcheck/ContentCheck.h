#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/contentcheck/ContentProblem.h"
#include "tools/contentcheck/NamedReferenceCheck.h"
#include "tools/contentcheck/ScreenCoverCheck.h"
#include "tools/contentcheck/SourceScan.h"

namespace app {
class HeadlessSession;
}

namespace engine {
class BuildOrder;
class GameObject;
}  // namespace engine

namespace contentcheck {

class ButtonWiring;

// Plays every scene of the build order headless, the way the game loads it, and lists what
// a player would run into: buttons that do nothing, references that do not resolve, tags
// the code compares that nothing carries, screens that leave another screen's widgets
// visible or clickable. Each scene is seen at its start (after a few frames, so that code
// that wires things in Awake and Start has run, and after any intro fade) and after each
// click on its buttons and on the buttons of the panels those open, up to maxDepth clicks,
// and while it runs untouched for watchSeconds, at each screen that opens by itself.
class ContentCheck {
  public:
    struct Options {
        std::filesystem::path contentDir;               // holds build.json
        std::vector<std::filesystem::path> sourceDirs;  // code whose tag and scene names count
        int settleFrames = 3;
        int clickFrames = 30;  // for a panel to open after its button is clicked
        bool clickButtons = true;
        int maxDepth = 5;     // clicks in a row from the start
        int maxStates = 300;  // distinct states seen per scene
        // How long to watch each scene, untouched, for what opens by itself (prompts, offers).
        int watchSeconds = 100;
        bool verbose = false;  // say on stderr which button is being clicked
    };

    explicit ContentCheck(Options options) : options_(std::move(options)) {}

    // Sorted by key, one problem per key.
    std::vector<ContentProblem> Run();

  private:
    void CheckScene(const std::string& scene, const engine::BuildOrder& order);
    // Clicks through `clicks` from the settled start; false when a tap is refused or the
    // scene is left. Fills in what the last click opened.
    bool Replay(app::HeadlessSession& session, const std::vector<std::string>& clicks,
                ScreenCoverCheck::State& state) const;
    // Lets the scene run on its own and checks each screen that opens by itself.
    void WatchTimedScreens(const std::string& scene, ButtonWiring& wiring);
    void CheckSources(const SourceScan& scan, const engine::BuildOrder& order);
    void CheckTags();
    std::string Relative(std::string message) const;

    Options options_;
    std::vector<ContentProblem> problems_;
    std::set<std::string> carriedTags_;
    std::map<std::string, NamedReferenceCheck::Place> dataTags_;
};

}  // namespace contentcheck
