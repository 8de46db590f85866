#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/BuildOrder.h"

namespace engine {

class World;

// Loads scenes by name or build index. A load asked for during a frame happens at the end of
// that frame: every object that does not survive loads goes, then the new scene's objects
// are made and woken.
class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    void SetBuildOrder(BuildOrder order) { order_ = std::move(order); }
    const BuildOrder& buildOrder() const { return order_; }

    // Queue a load; false (and a log error) for a scene that is not in the build order.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Load at once; false if the scene is unknown or its data has errors (then the world is
    // left empty but for the survivors, and every error is in the log).
    bool LoadSceneNow(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    bool loadPending() const { return pendingIndex_ >= 0; }
    int loadsCompleted() const { return loadsCompleted_; }
    const std::vector<std::string>& lastErrors() const { return lastErrors_; }

    // Called after each scene has been made and woken.
    void AddLoadedListener(std::function<void(const std::string&)> listener);

    void ProcessPendingLoad();  // the world calls this at the end of a frame

  private:
    bool LoadIndexNow(int index);

    World& world_;
    BuildOrder order_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    int loadsCompleted_ = 0;
    std::vector<std::string> lastErrors_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
