/*
 * Start begins a timed sequence and then sets up the device while that sequence waits. After two
 * seconds changeScene writes the start-up flags to the preferences, asks for the interstitial and
 * opens the menu, through the loader if there is one. The advert services are optional: each is
 * looked up at the moment of use and skipped when absent.
 */
#include "game/frontend/ZVK_Splash.h"

#include <string>

#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefsManager.h"
#include "game/services/ZVK_AdsCall.h"
#include "game/services/ZVK_appOpenHandler.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/sceneloader/AsyncSceneLoader.h"

namespace {

constexpr const char* kMainMenuScene = "ZVK_MainMenu";
constexpr int kLowMemoryLimitMB = 2000;
constexpr int kLowMemoryFrameRate = 30;

}  // namespace

void ZVK_Splash::Awake() {
    ProgressAnalytics::Initialize();
}

void ZVK_Splash::Start() {
    StartCoroutine(changeScene());
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    // The method is given by name, so this text and the method name must be changed together.
    Invoke("Loadappopenad", 4.0f);
    SetFrameRateBasedOnDevice();
    PrefsManager::SetComeFromSplash(1);
}

void ZVK_Splash::Loadappopenad() {
    if (ZVK_appOpenHandler::Instance) ZVK_appOpenHandler::Instance->LoadAppOpenAd();
}

void ZVK_Splash::SetFrameRateBasedOnDevice() {
    const std::string model = engine::SystemInfo::deviceModel();
    const int memoryMB = engine::SystemInfo::systemMemorySize();
    // The comparison is strict: exactly 2000 MB still gets 30 frames per second, while 4096 MB on
    // a 90 Hz screen gets 90.
    const int frameRate =
        memoryMB > kLowMemoryLimitMB ? engine::Screen::currentRefreshRate() : kLowMemoryFrameRate;
    engine::Application::SetTargetFrameRate(frameRate);
    engine::Log::Info("Device Model: " + model + ", RAM: " + std::to_string(memoryMB) +
                      "MB, Target FPS: " + std::to_string(engine::Application::targetFrameRate()));
}

engine::Routine ZVK_Splash::changeScene() {
    // The wait comes first, so nothing below holds up the rest of Start.
    co_await engine::WaitForSeconds{2.0f};
    // Start has already written this flag; writing it again overrides any change made during the
    // wait.
    PrefsManager::SetComeFromSplash(1);
    PrefsManager::SetMoveFromChracterSlection(0);
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) {
        ads->loadInterstitialAD();
        // Written only when the advert service was found; otherwise the stored value stays as it
        // was.
        PrefsManager::SetInterInt(5);
    }
    if (sceneLoader) {
        sceneLoader->LoadScene(kMainMenuScene);
    } else {
        // Without its loader the game would never leave the splash: load the menu directly.
        engine::Log::Warning("ZVK_Splash: no sceneLoader set; loading the main menu directly");
        world().scenes().LoadScene(kMainMenuScene);
    }
}

HT_REFLECT(ZVK_Splash, engine::Component) {
    type.Field("sceneLoader", &ZVK_Splash::sceneLoader);
    type.Method("Loadappopenad", &ZVK_Splash::Loadappopenad);
    type.Method("SetFrameRateBasedOnDevice", &ZVK_Splash::SetFrameRateBasedOnDevice);
}
