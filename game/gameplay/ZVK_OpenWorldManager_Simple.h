#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class PlayableDirector;
class Transform;
}  // namespace engine

// Plays the scene's opening cut-scene, then gives the player the HUD and a camera reach that
// suits the device's memory. Nothing else in the game looks it up.
class ZVK_OpenWorldManager_Simple : public engine::Component {
  public:
    static inline ZVK_OpenWorldManager_Simple* Instance = nullptr;

    engine::Transform* CarPostiom = nullptr;   // not read
    engine::Transform* TpsPosition = nullptr;  // not read
    bool isCutScene = false;
    engine::GameObject* CutSceneRoot = nullptr;
    engine::PlayableDirector* Director = nullptr;

    static constexpr float kCutSceneEndLead = 0.9f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void HideTimeline();

    // The on-foot camera's far clipping distance for a device of `memoryMb`.
    static float FarClipFor(int memoryMb);
};
