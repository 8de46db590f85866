/*
 * Loads each scene of the build order, explores the states its buttons lead to, then watches it
 * run untouched, collecting what the separate checks find in problems_. The scenes go first
 * because their states fill carriedTags_, and the source scan then adds the tags that code
 * compares to dataTags_. Only after both can the tag check tell which compared tags nothing
 * carries. A problem may be found in many states, so the list is sorted and thinned by key at the
 * end.
 */
#include "tools/contentcheck/ContentCheck.h"

#include <algorithm>
#include <deque>
#include <iostream>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "tools/contentcheck/ButtonWiring.h"
#include "tools/contentcheck/IconNameCheck.h"
#include "tools/contentcheck/SceneMaterials.h"
#include "tools/contentcheck/ScenePlayer.h"
#include "tools/contentcheck/ScreenCoverCheck.h"
#include "tools/contentcheck/WorldWalk.h"

namespace contentcheck {

namespace {

const char* const kSources = "(sources)";
const char* const kUntagged = "Untagged";

// Words the place where a state was seen: clicks A and B give "after clicking A, then B", and the
// empty list, which is the starting state, gives "at start".
std::string Context(const std::vector<std::string>& clicks) {
    if (clicks.empty()) return "at start";
    std::string text = "after clicking ";
    for (size_t i = 0; i < clicks.size(); ++i) text += (i ? ", then " : "") + clicks[i];
    return text;
}

}  // namespace

std::vector<ContentProblem> ContentCheck::Run() {
    problems_.clear();
    std::string error;
    auto order = engine::BuildOrder::Load(options_.contentDir / "build.json", error);
    // Without a build order there are no scenes to visit, so this is the only problem returned.
    if (!order) {
        problems_.push_back({"(build order)", "", Relative(error), ""});
        return problems_;
    }
    for (const auto& entry : order->entries()) CheckScene(entry.name, *order);
    SourceScan scan;
    scan.ScanFolders(options_.sourceDirs);
    CheckSources(scan, *order);
    CheckTags();
    // Stable, so that among problems of equal key the first one found stays in front and is the
    // one std::unique keeps, along with its detail.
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
    auto session =
        ScenePlayer::Settled(options_.contentDir, scene, options_.settleFrames, &loadErrors);
    if (!session) {
        // A scene that does not load adds no carried tags either, so a compared tag found only
        // there is reported by CheckTags as well.
        for (const std::string& e : loadErrors)
            problems_.push_back({scene, "", "does not load: " + Relative(e), ""});
        return;
    }
    std::set<std::string> materials;
    std::vector<std::string> errors;
    SceneMaterials::Defined(options_.contentDir / order.At(order.IndexOf(scene))->file, materials,
                            errors);
    // This check and the next look only at the settled start, not at the states reached by
    // clicking.
    NamedReferenceCheck(scene, materials, order).Check(session->world(), problems_, dataTags_);
    IconNameCheck::Check(scene, session->world(), problems_);

    // Breadth first through what the buttons open: the start, each button's panel, each
    // button of that panel's panel, and so on, each state replayed in a fresh load so that
    // no click's state leaks into another.
    ButtonWiring wiring(scene);
    std::set<std::vector<uint64_t>> seen;
    // Holds click paths, not worlds. It begins with the empty path, which stands for the scene as
    // loaded.
    std::deque<std::vector<std::string>> queue{{}};
    int states = 0;
    while (!queue.empty() && states < options_.maxStates) {
        const std::vector<std::string> clicks = std::move(queue.front());
        queue.pop_front();
        // The first round uses the session settled above; later rounds find it reset and load
        // again.
        if (!session)
            session = ScenePlayer::Settled(options_.contentDir, scene, options_.settleFrames);
        if (!session) break;
        ScreenCoverCheck::State state{scene, Context(clicks), {}, {}};
        const bool reached = Replay(*session, clicks, state);
        engine::World& world = session->world();
        // Two click paths that end in the same signature count as one state: the later one is not
        // checked, not extended and not counted towards maxStates. This also keeps buttons that
        // lead back and forth between the same states from filling the queue.
        if (reached && seen.insert(ScenePlayer::Signature(world)).second) {
            ++states;
            wiring.Observe(world);
            WorldWalk::Each(world,
                            [&](engine::GameObject& o, bool) { carriedTags_.insert(o.tag()); });
            ScreenCoverCheck::Check(world, state, problems_);
            // With maxDepth 5, a state four clicks in still queues paths of five clicks, while a
            // state five clicks in is checked but queues nothing.
            if (options_.clickButtons && static_cast<int>(clicks.size()) < options_.maxDepth)
                for (std::string& next :
                     ScenePlayer::ButtonsToClick(world, clicks.empty(), state.opened)) {
                    auto deeper = clicks;
                    deeper.push_back(std::move(next));
                    queue.push_back(std::move(deeper));
                }
        }
        session.reset();  // one world at a time
    }
    // Has to run before wiring.Report, so that handlers seen on screens that open by themselves
    // still count.
    WatchTimedScreens(scene, wiring);
    if (!queue.empty())
        std::cerr << "contentcheck: " << scene << ": stopped after " << states
                  << " states; clicks deeper in are not checked\n";
    wiring.Report(problems_);
}

void ContentCheck::WatchTimedScreens(const std::string& scene, ButtonWiring& wiring) {
    if (options_.watchSeconds <= 0) return;
    auto session = ScenePlayer::Settled(options_.contentDir, scene, options_.settleFrames);
    if (!session) return;
    engine::World& world = session->world();
    // A different count later on means that another scene load has completed, which ends the
    // watch.
    const int loads = world.scenes().loadsCompleted();
    auto shown = ScenePlayer::ShownUi(world);
    for (int second = 1; second <= options_.watchSeconds; ++second) {
        // A second of frames, whatever the time scale; a scene that leaves is done.
        session->RunFrames(session->fps());
        if (world.quitRequested() || world.scenes().loadsCompleted() != loads) return;
        ScreenCoverCheck::State state{scene, "after waiting " + std::to_string(second) + " s",
                                      ScenePlayer::Opened(world, shown), shown};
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
        // Moves the baseline on by a second. A screen that opens in second 4 is checked then, and
        // in second 5 it is already part of `shown` and does not count as opened again.
        shown = ScenePlayer::ShownUi(world);
    }
}

bool ContentCheck::Replay(app::HeadlessSession& session, const std::vector<std::string>& clicks,
                          ScreenCoverCheck::State& state) const {
    engine::World& world = session.world();
    const int loads = world.scenes().loadsCompleted();
    for (const std::string& path : clicks) {
        if (options_.verbose)
            std::cerr << "contentcheck: " << state.scene << ": clicking " << path << "\n";
        // Taken anew before each tap: after clicks A and B it holds what was visible once A had
        // taken effect, so `opened` tells what B alone brought up.
        state.shownBefore = ScenePlayer::ShownUi(world);
        // A non-empty answer means the tap was refused. The rest of the path builds on this click,
        // so the whole path is given up.
        if (!session.Tap(path).empty()) return false;
        session.RunFrames(options_.clickFrames);
        // A click that leaves the scene (or the game) opens nothing over it.
        if (world.quitRequested() || world.scenes().loadsCompleted() != loads ||
            world.scenes().loadPending())
            return false;
    }
    if (!clicks.empty()) state.opened = ScenePlayer::Opened(world, state.shownBefore);
    return true;
}

void ContentCheck::CheckSources(const SourceScan& scan, const engine::BuildOrder& order) {
    for (const auto& [name, use] : scan.loadedScenes())
        if (order.IndexOf(name) < 0)
            problems_.push_back({kSources, use.file,
                                 "loads scene \"" + name + "\", which is not in the build order",
                                 "line " + std::to_string(use.line)});
    // try_emplace leaves a tag that is already recorded with its first place. As the scenes are
    // checked before the sources, a place found there wins over a source file.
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

// Cuts the content directory and its trailing separator out of the message wherever they occur:
// with contentDir /a/content, "/a/content/x.json: bad" becomes "x.json: bad".
std::string ContentCheck::Relative(std::string message) const {
    // Keys must not depend on where the checkout lives.
    const std::string prefix = (options_.contentDir / "").string();
    for (size_t at; (at = message.find(prefix)) != std::string::npos;)
        message.erase(at, prefix.size());
    return message;
}

}  // namespace contentcheck
