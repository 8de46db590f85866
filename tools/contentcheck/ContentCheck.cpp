#include "tools/contentcheck/ContentCheck.h"

#include <algorithm>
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
    engine::World& world = session->world();

    std::set<std::string> materials;
    std::vector<std::string> errors;
    SceneMaterials::Defined(options_.contentDir / order.At(order.IndexOf(scene))->file, materials,
                            errors);
    NamedReferenceCheck(scene, materials, order).Check(world, problems_, dataTags_);

    ButtonWiring wiring(scene);
    auto observe = [&](const engine::World& w) {
        wiring.Observe(w);
        WorldWalk::Each(w, [&](engine::GameObject& o, bool) { carriedTags_.insert(o.tag()); });
    };
    observe(world);
    ScreenCoverCheck::Check(world, {scene, "at start", {}, {}}, problems_);

    std::vector<std::string> buttons;
    if (options_.clickButtons)
        for (const engine::Button* b : world.FindObjectsOfType<engine::Button>())
            if (b->IsInteractable() && engine::Canvas::IsShown(b->gameObject()))
                buttons.push_back(b->gameObject().Path());
    session.reset();  // one world at a time: each click gets a load of its own
    for (const std::string& path : buttons) {
        // Each click in a fresh load, so that one click's state does not leak into the next.
        if (options_.verbose)
            std::cerr << "contentcheck: " << scene << ": clicking " << path << "\n";
        auto clicked = Settled(options_.contentDir, scene, options_.settleFrames);
        if (!clicked) break;
        engine::World& w = clicked->world();
        const int loads = w.scenes().loadsCompleted();
        ScreenCoverCheck::State state{scene, "after clicking " + path, {}, ShownUi(w)};
        if (!clicked->Tap(path).empty()) continue;
        clicked->RunFrames(options_.clickFrames);
        // A click that leaves the scene (or the game) opens nothing over it.
        if (w.quitRequested() || w.scenes().loadsCompleted() != loads) continue;
        if (w.scenes().loadPending()) continue;
        observe(w);
        state.opened = Opened(w, state.shownBefore);
        ScreenCoverCheck::Check(w, state, problems_);
    }
    wiring.Report(problems_);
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
