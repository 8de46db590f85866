#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace app {
class HeadlessSession;
}

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace contentcheck {

// Plays one scene headless for the checks: loads it as the game does, lets it settle, and
// says what the player sees and may press.
class ScenePlayer {
  public:
    // A fresh session with the scene loaded and settled: `settleFrames` frames (code wires its
    // buttons in Awake and Start), then its intro (fades that end by themselves), unless the
    // scene leaves on its own during the intro (a splash), when it is loaded again and only
    // the settle frames run. Null, with the loader's errors in `loadErrors`, when it does not
    // load.
    static std::unique_ptr<app::HeadlessSession> Settled(
        const std::filesystem::path& contentDir, const std::string& scene, int settleFrames,
        std::vector<std::string>* loadErrors = nullptr);

    // Ids of the UI objects shown now (active, under enabled canvases).
    static std::unordered_set<uint64_t> ShownUi(const engine::World& world);
    // The outermost UI objects shown now that were not in `before`.
    static std::vector<engine::GameObject*> Opened(const engine::World& world,
                                                   const std::unordered_set<uint64_t>& before);
    // What the player sees, comparable between loads of the same scene (ids follow load
    // order).
    static std::vector<uint64_t> Signature(const engine::World& world);
    // At the start every button the player can press; after a click those of what it opened.
    static std::vector<std::string> ButtonsToClick(const engine::World& world, bool atStart,
                                                   const std::vector<engine::GameObject*>& opened);
};

}  // namespace contentcheck
