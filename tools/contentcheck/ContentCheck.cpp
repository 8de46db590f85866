#include "tools/contentcheck/ContentCheck.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <unordered_set>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "tools/contentcheck/ButtonWiring.h"
#include "tools/contentcheck/DrawOrder.h"
#include "tools/contentcheck/SceneMaterials.h"
#include "tools/contentcheck/ScreenCoverCheck.h"
#include "tools/contentcheck/WorldWalk.h"

namespace contentcheck {

namespace {

const char* const kSources = "(sources)";
const char* const kUntagged = "Untagged";

bool IsShownUi(const engine::GameObject& object) {
    return object.activeInHierarchy() && engine::Canvas::IsShown(object) &&
           (object.GetComponent<engine::RectTransform>() || object.GetComponent<engine::Canvas>());
}

std::unordered_set<uint64_t> ShownUi(const engine::World& world) {
    std::unordered_set<uint64_t> shown;
    WorldWalk::Each(world, [&](engine::GameObject& o, bool inTemplate) {
        if (!inTemplate && IsShownUi(o)) shown.insert(o.id());
    });
    return shown;
}

// The outermost objects that the click made shown.
std::vector<engine::GameObject*> Opened(const engine::World& world,
                                        const std::unordered_set<uint64_t>& before) {
    std::vector<engine::GameObject*> opened;
    WorldWalk::Each(world, [&](engine::GameObject& o, bool inTemplate) {
        if (inTemplate || before.contains(o.id()) || !IsShownUi(o)) return;
        const engine::GameObject* parent = o.parent();
        if (parent && IsShownUi(*parent) && !before.contains(parent->id())) return;
        opened.push_back(&o);
    });
    return opened;
}

// Fades and intros that end by themselves are not what the player lives with: a scene is
// checked once they are over, unless it leaves on its own before (a splash), then right after
// the frames that wire its buttons.
constexpr double kIntroSeconds = 4.0;

std::unique_ptr<app::HeadlessSession> Settled(const std::filesystem::path& contentDir,
                                              const std::string& scene, int settleFrames,
                                              std::vector<std::string>* loadErrors = nullptr) {
    auto open = [&]() -> std::unique_ptr<app::HeadlessSession> {
        app::HeadlessSession::Options options;
        options.contentDir = contentDir;
        auto session = std::make_unique<app::HeadlessSession>(std::move(options));
        if (!session->LoadScene(scene)) {
            if (loadErrors) *loadErrors = session->loadErrors();
            return nullptr;
        }
        session->RunFrames(settleFrames);
        return session;
    };
    auto session = open();
    if (!session) return nullptr;
    engine::World& world = session->world();
    const int loads = world.scenes().loadsCompleted();
    const int64_t until = world.time().gameMicros + static_cast<int64_t>(kIntroSeconds * 1e6);
    while (world.time().gameMicros < until && !world.quitRequested()) {
        session->RunFrames(1);
        if (world.scenes().loadsCompleted() != loads) {
            session.reset();
            return open();
        }
    }
    return session;
}

std::string Context(const std::vector<std::string>& clicks) {
    if (clicks.empty()) return "at start";
    std::string text = "after clicking ";
    for (size_t i = 0; i < clicks.size(); ++i) text += (i ? ", then " : "") + clicks[i];
    return text;
}

// What the player sees: the shown UI objects, by id (ids follow load order, so they match
// between loads of the same scene).
std::vector<uint64_t> Signature(const engine::World& world) {
    const auto shown = ShownUi(world);
    std::vector<uint64_t> ids(shown.begin(), shown.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// At the start every button the player can press; after a click those of what it opened.
std::vector<std::string> ButtonsToClick(const engine::World& world, bool atStart,
                                        const std::vector<engine::GameObject*>& opened) {
    std::vector<std::string> paths;
    for (const engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
        const engine::GameObject& o = b->gameObject();
        if (!b->IsInteractable() || !engine::Canvas::IsShown(o)) continue;
        const bool inOpened = std::any_of(opened.begin(), opened.end(), [&](const auto* panel) {
            return DrawOrder::IsInside(o, *panel);
        });
        if (atStart || inOpened) paths.push_back(o.Path());
    }
    return paths;
}

}  // namespace

std::vector<ContentProblem> ContentCheck::Run() {
    problems_.clear();
    std::string error;
    auto order = engine::BuildOrder::Load(options_.contentDir / "build.json", error);
    if (!order) {
        problems_.push_back({"(build order)", "", Relative(error), ""});
        return problems_;
    }
    for (const auto& entry : order->entries()) CheckScene(entry.name, *order);
    SourceScan scan;
    scan.ScanFolders(options_.sourceDirs);
    CheckSources(scan, *order);
    CheckTags();
    std::stable_sort(
        problems_.begin(), problems_.end(),
        [](const ContentProblem& a, const ContentProblem& b) { return a.Key() < b.Key(); });
    problems_.erase(std::unique(problems_.begin(), problems_.end(),
                                [](const ContentProblem& a, const ContentProblem& b) {
                                    return a.Key() == b.Key();
                                }),
                    problems_.end());
    return problems_;
}

void ContentCheck::CheckScene(const std::string& scene, const engine::BuildOrder& order) {
    std::vector<std::string> loadErrors;
    auto session = Settled(options_.contentDir, scene, options_.settleFrames, &loadErrors);
    if (!session) {
        for (const std::string& e : loadErrors)
            problems_.push_back({scene, "", "does not load: " + Relative(e), ""});
        return;
    }
    std::set<std::string> materials;
    std::vector<std::string> errors;
    SceneMaterials::Defined(options_.contentDir / order.At(order.IndexOf(scene))->file, materials,
                            errors);
    NamedReferenceCheck(scene, materials, order).Check(session->world(), problems_, dataTags_);

    // Breadth first through what the buttons open: the start, each button's panel, each
    // button of that panel's panel, and so on, each state replayed in a fresh load so that
    // no click's state leaks into another.
    ButtonWiring wiring(scene);
    std::set<std::vector<uint64_t>> seen;
    std::deque<std::vector<std::string>> queue{{}};
    int states = 0;
    while (!queue.empty() && states < options_.maxStates) {
        const std::vector<std::string> clicks = std::move(queue.front());
        queue.pop_front();
        if (!session) session = Settled(options_.contentDir, scene, options_.settleFrames);
        if (!session) break;
        ScreenCoverCheck::State state{scene, Context(clicks), {}, {}};
        const bool reached = Replay(*session, clicks, state);
        engine::World& world = session->world();
        if (reached && seen.insert(Signature(world)).second) {
            ++states;
            wiring.Observe(world);
            WorldWalk::Each(world,
                            [&](engine::GameObject& o, bool) { carriedTags_.insert(o.tag()); });
            ScreenCoverCheck::Check(world, state, problems_);
            if (options_.clickButtons && static_cast<int>(clicks.size()) < options_.maxDepth)
                for (std::string& next : ButtonsToClick(world, clicks.empty(), state.opened)) {
                    auto deeper = clicks;
                    deeper.push_back(std::move(next));
                    queue.push_back(std::move(deeper));
                }
        }
        session.reset();  // one world at a time
    }
    WatchTimedScreens(scene, wiring);
    if (!queue.empty())
        std::cerr << "contentcheck: " << scene << ": stopped after " << states
                  << " states; clicks deeper in are not checked\n";
    wiring.Report(problems_);
}

void ContentCheck::WatchTimedScreens(const std::string& scene, ButtonWiring& wiring) {
    if (options_.watchSeconds <= 0) return;
    auto session = Settled(options_.contentDir, scene, options_.settleFrames);
    if (!session) return;
    engine::World& world = session->world();
    const int loads = world.scenes().loadsCompleted();
    auto shown = ShownUi(world);
    for (int second = 1; second <= options_.watchSeconds; ++second) {
        // A scene that stops game time (or leaves) brings nothing more on its own.
        if (!session->RunGameSeconds(1.0).empty() || world.quitRequested() ||
            world.scenes().loadsCompleted() != loads)
            return;
        ScreenCoverCheck::State state{scene, "after waiting " + std::to_string(second) + " s",
                                      Opened(world, shown), shown};
        if (!state.opened.empty()) {
            if (options_.verbose)
                for (const engine::GameObject* o : state.opened)
                    std::cerr << "contentcheck: " << scene << ": " << state.context << ", "
                              << o->Path() << " opened\n";
            wiring.Observe(world);
            WorldWalk::Each(world,
                            [&](engine::GameObject& o, bool) { carriedTags_.insert(o.tag()); });
            ScreenCoverCheck::Check(world, state, problems_);
        }
        shown = ShownUi(world);
    }
}

bool ContentCheck::Replay(app::HeadlessSession& session, const std::vector<std::string>& clicks,
                          ScreenCoverCheck::State& state) const {
    engine::World& world = session.world();
    const int loads = world.scenes().loadsCompleted();
    for (const std::string& path : clicks) {
        if (options_.verbose)
            std::cerr << "contentcheck: " << state.scene << ": clicking " << path << "\n";
        state.shownBefore = ShownUi(world);
        if (!session.Tap(path).empty()) return false;
        session.RunFrames(options_.clickFrames);
        // A click that leaves the scene (or the game) opens nothing over it.
        if (world.quitRequested() || world.scenes().loadsCompleted() != loads ||
            world.scenes().loadPending())
            return false;
    }
    if (!clicks.empty()) state.opened = Opened(world, state.shownBefore);
    return true;
}

void ContentCheck::CheckSources(const SourceScan& scan, const engine::BuildOrder& order) {
    for (const auto& [name, use] : scan.loadedScenes())
        if (order.IndexOf(name) < 0)
            problems_.push_back({kSources, use.file,
                                 "loads scene \"" + name + "\", which is not in the build order",
                                 "line " + std::to_string(use.line)});
    for (const auto& [tag, use] : scan.comparedTags())
        dataTags_.try_emplace(tag, NamedReferenceCheck::Place{kSources, use.file});
}

void ContentCheck::CheckTags() {
    for (const auto& [tag, place] : dataTags_) {
        if (tag == kUntagged || carriedTags_.contains(tag)) continue;
        problems_.push_back({place.scene, place.path,
                             "compares tag \"" + tag + "\", which no object in any scene carries",
                             ""});
    }
}

std::string ContentCheck::Relative(std::string message) const {
    // Keys must not depend on where the checkout lives.
    const std::string prefix = (options_.contentDir / "").string();
    for (size_t at; (at = message.find(prefix)) != std::string::npos;)
        message.erase(at, prefix.size());
    return message;
}

}  // namespace contentcheck
