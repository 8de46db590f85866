#pragma once

#include <string>

#include "engine/core/WorldService.h"

namespace engine {

class GameObject;
class Text;

// While the preference store cannot save, a strip across the top of the screen, over every
// screen, tells the player that progress is not being kept and why; it goes once a save works
// again. The game keeps the changes in memory and the store keeps retrying. The strip takes no
// clicks, so the game stays playable under it.
class SaveFailureNotice : public WorldService {
  public:
    static constexpr int kSortingOrder = 1000;
    static constexpr const char* kObjectName = "SaveFailureNotice";

    explicit SaveFailureNotice(World& world) : WorldService(world) {}

    void EndFrame() override;
    // A load that clears survivors too takes the strip with it; it is built again if needed.
    void SceneReplaced() override;
    // What the strip says for a store failing with `reason`.
    static std::string Message(const std::string& reason);

  private:
    void Show(const std::string& reason);
    void Hide();
    GameObject& Build();

    GameObject* notice_ = nullptr;
    Text* text_ = nullptr;
    std::string shownReason_;
};

}  // namespace engine
