/*
 * Runs a scene in a headless session until it is steady, then answers questions about its UI.
 * Settled makes the session; a caller can take ShownUi before a click and give it to Opened
 * afterwards, whose panels in turn narrow ButtonsToClick. The queries keep no state between calls,
 * and the pointers Opened returns last no longer than the session's objects.
 */
#include "tools/contentcheck/ScenePlayer.h"

#include <algorithm>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tools/contentcheck/DrawOrder.h"
#include "tools/contentcheck/WorldWalk.h"

namespace contentcheck {

namespace {

// Fades and intros that end by themselves are not what the player lives with: a scene is
// checked once they are over (4 s at the session's frame rate), unless it leaves on its own
// before (a splash), then right after the frames that wire its buttons.
constexpr double kIntroSeconds = 4.0;

bool IsShownUi(const engine::GameObject& object) {
    return object.activeInHierarchy() && engine::Canvas::IsShown(object) &&
           (object.GetComponent<engine::RectTransform>() || object.GetComponent<engine::Canvas>());
}

}  // namespace

// Templates are left out: they are patterns for new objects, not something on the screen.
std::unordered_set<uint64_t> ScenePlayer::ShownUi(const engine::World& world) {
    std::unordered_set<uint64_t> shown;
    WorldWalk::Each(world, [&](engine::GameObject& o, bool inTemplate) {
        if (!inTemplate && IsShownUi(o)) shown.insert(o.id());
    });
    return shown;
}

std::vector<engine::GameObject*> ScenePlayer::Opened(const engine::World& world,
                                                     const std::unordered_set<uint64_t>& before) {
    std::vector<engine::GameObject*> opened;
    WorldWalk::Each(world, [&](engine::GameObject& o, bool inTemplate) {
        if (inTemplate || before.contains(o.id()) || !IsShownUi(o)) return;
        // A new object is skipped when its direct parent is new UI as well. If a click shows Panel
        // with a Button inside, only Panel is returned.
        const engine::GameObject* parent = o.parent();
        if (parent && IsShownUi(*parent) && !before.contains(parent->id())) return;
        opened.push_back(&o);
    });
    return opened;
}

std::unique_ptr<app::HeadlessSession> ScenePlayer::Settled(const std::filesystem::path& contentDir,
                                                           const std::string& scene,
                                                           int settleFrames,
                                                           std::vector<std::string>* loadErrors) {
    // Shared by the first load and the reload, so both start from a new session and run the same
    // settle frames.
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
    // Read after the settle frames, so any later change means the scene has loaded another one.
    const int loads = world.scenes().loadsCompleted();
    // Counted in frames: a scene that stops game time must not hold the check up.
    const int64_t introFrames = static_cast<int64_t>(kIntroSeconds * session->fps());
    // At 60 frames a second this runs up to 240 single frames, so a scene change is noticed in the
    // frame it happens. A quit request ends the wait and the session is returned as it stands.
    for (int64_t frame = 0; frame < introFrames && !world.quitRequested(); ++frame) {
        session->RunFrames(1);
        if (world.scenes().loadsCompleted() != loads) {
            // The old session is destroyed before the new one is made; `world` refers into it and
            // must not be used from here on.
            session.reset();
            return open();
        }
    }
    return session;
}

std::vector<uint64_t> ScenePlayer::Signature(const engine::World& world) {
    const auto shown = ShownUi(world);
    // A hash set has no fixed iteration order, so the ids are sorted to make equal sets give equal
    // vectors.
    std::vector<uint64_t> ids(shown.begin(), shown.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returns paths, not pointers, so the result can outlive the session. With `atStart` set, `opened`
// has no effect on the result.
std::vector<std::string> ScenePlayer::ButtonsToClick(
    const engine::World& world, bool atStart, const std::vector<engine::GameObject*>& opened) {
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

}  // namespace contentcheck
