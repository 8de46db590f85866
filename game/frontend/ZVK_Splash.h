#pragma once

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

class AsyncSceneLoader;

// The first scene's start-up: picks the frame rate for the device, keeps the screen awake,
// starts the analytics service, prepares the first interstitial and the app-open advert, and
// opens the main menu 2 s after start.
class ZVK_Splash : public engine::Component {
  public:
    AsyncSceneLoader* sceneLoader = nullptr;

    void Awake() override;
    void Start() override;

    void Loadappopenad();
    void SetFrameRateBasedOnDevice();
    engine::Routine changeScene();
};
