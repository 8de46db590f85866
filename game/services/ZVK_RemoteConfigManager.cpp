/*
 * Fetches the remote values once at start and then lets the listeners begin their advert
 * initialisation. The steps are chained through main-thread continuations: set defaults, fetch,
 * activate, read. A failed or pending fetch skips the reading and goes straight to the listeners,
 * with the fields as they stood. Each value is checked before it replaces a field, so a bad one
 * leaves the previous value in force. One instance survives scene loads and the others destroy
 * themselves.
 */
#include "game/services/ZVK_RemoteConfigManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/services/BuidRuntimeInfo.h"
#include "game/services/ZVK_Logging.h"
#include "packages/remoteconfig/RemoteConfig.h"

using ZVK_Mediation::ZVK_Logging;

namespace {

// Whole seconds, the fraction dropped: 2,500,000 microseconds become "2 s".
std::string Seconds(int64_t micros) {
    return std::to_string(micros / 1'000'000) + " s";
}

void Reject(const std::string& key, const ConfigValue& value, const std::string& wanted,
            const std::string& kept) {
    engine::Log::Warning("remote configuration: \"" + key + "\" = " + value.Describe() +
                         " rejected (" + wanted + "); keeping " + kept);
}

}  // namespace

void ZVK_RemoteConfigManager::Awake() {
    if (Inctance && Inctance != this) {
        world().Destroy(gameObject());
        return;
    }
    Inctance = this;
    world().DontDestroyOnLoad(gameObject());
}

void ZVK_RemoteConfigManager::Start() {
    // A duplicate turned away in Awake fails this test and so starts no second fetch.
    if (Inctance == this) InitializeFirebase();
}

void ZVK_RemoteConfigManager::OnDestroy() {
    // The test keeps a duplicate's destruction from clearing the surviving instance's pointer.
    if (Inctance == this) Inctance = nullptr;
}

void ZVK_RemoteConfigManager::InitializeFirebase() {
    RemoteConfig& service = world().Service<RemoteConfig>();
    // No defaults are handed to the service; the fallbacks are this component's own fields, which
    // a rejected read leaves untouched.
    service.SetDefaultsAsync({}).ContinueWithOnMainThread([this](const RemoteConfigTask&) {
        ZVK_Logging::Log("RemoteConfig configured and ready!");
        isFirebaseInitialized = true;
        FetchDataAsync();
    });
}

void ZVK_RemoteConfigManager::FetchDataAsync() {
    ZVK_Logging::Log("Fetching data...");
    world().Service<RemoteConfig>().FetchAsync(0.0).ContinueWithOnMainThread(
        [this](const RemoteConfigTask& task) { FetchComplete(task); });
}

// The task's outcome is only logged; what happens next depends on the status the service reports.
// Each of the three statuses handled leads to InitAdmob, on success by way of DisplayData.
void ZVK_RemoteConfigManager::FetchComplete(const RemoteConfigTask& fetchTask) {
    if (fetchTask.IsCanceled())
        ZVK_Logging::Log("Fetch canceled.");
    else if (fetchTask.IsFaulted())
        ZVK_Logging::Log("Fetch encountered an error.");
    else if (fetchTask.IsCompleted())
        ZVK_Logging::Log("Fetch completed successfully!");
    RemoteConfig& service = world().Service<RemoteConfig>();
    const ConfigInfo info = service.Info();
    switch (info.LastFetchStatus) {
        case FetchStatus::Success:
            // Fetched values take effect only once activated, so the reading waits for this step.
            service.ActivateAsync().ContinueWithOnMainThread([this](const RemoteConfigTask&) {
                const int64_t fetchTime = world().Service<RemoteConfig>().Info().FetchTime;
                ZVK_Logging::Log("Remote data loaded and ready (last fetch time " +
                                 Seconds(fetchTime) + ").");
                DisplayData();
            });
            break;
        case FetchStatus::Failure:
            InitAdmob();
            if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
                ZVK_Logging::Log("Fetch throttled until " + Seconds(info.ThrottledEndTime));
            else if (info.LastFetchFailureReason == FetchFailureReason::Error)
                ZVK_Logging::Log("Fetch failed for unknown reason");
            break;
        case FetchStatus::Pending:
            ZVK_Logging::Log("Latest Fetch call still pending.");
            InitAdmob();
            break;
    }
}

void ZVK_RemoteConfigManager::ReadSwitch(const std::string& key, bool& field) {
    const ConfigValue value = world().Service<RemoteConfig>().GetValue(key);
    bool read = false;
    if (value.TryBoolean(read))
        field = read;
    else
        Reject(key, value, "a boolean", field ? "true" : "false");
}

// Accepts whole numbers from 0 to `limit`, both ends included. With a limit of 100, 0 and 100 are
// stored, while -1, 101 or a text are logged and `field` keeps its value.
void ZVK_RemoteConfigManager::ReadNumber(const std::string& key, float limit, const char* what,
                                         float& field) {
    const ConfigValue value = world().Service<RemoteConfig>().GetValue(key);
    int64_t read = 0;
    if (!value.TryLong(read) || read < 0 || static_cast<float>(read) > limit) {
        Reject(key, value, std::string(what) + " from 0 to " + std::to_string(std::lround(limit)),
               std::to_string(std::lround(field)));
        return;
    }
    field = static_cast<float>(read);
}

void ZVK_RemoteConfigManager::DisplayData() {
    ZVK_Logging::Log("Current Data:");
    ReadSwitch(ADSSwitch, ServerAds);
    ReadNumber(AdFrequencyTime, kMaxGapSeconds, "a gap in whole seconds", GamePlayAdFrequency);
    ReadNumber(MenuAdFrequencyTime, kMaxGapSeconds, "a gap in whole seconds", MenuAdFrequency);
    // The menu gap applies first; SetGamePlayFrequency swaps in the other. With a menu gap of 20
    // and a gameplay gap of 40, AdFrequency is 20 until that call and 40 after it.
    AdFrequency = MenuAdFrequency;
    ReadNumber(UpdateVersionCode, kMaxVersionCode, "a build number", RemoteVersionCode);
    const BuidRuntimeInfo* build = BuidRuntimeInfo::Get();
    // Only an older build is stopped: build 41 against a remote 42 freezes game time, build 42
    // does not. Without build information the check is skipped, and without a panel time still
    // stops.
    if (build && static_cast<float>(build->BuildId) < RemoteVersionCode) {
        if (UpdatePanel) UpdatePanel->SetActive(true);
        engine::Time::SetTimeScale(0.0f);
    }
    InitAdmob();
}

void ZVK_RemoteConfigManager::SetGamePlayFrequency() {
    AdFrequency = GamePlayAdFrequency;
}

// Returns the handle that RemoveInitAdmobListener needs. The counter only goes up, so a removed
// listener's handle is not given out again.
int ZVK_RemoteConfigManager::AddInitAdmobListener(std::function<void()> listener) {
    initAdmobListeners_[nextHandle_] = std::move(listener);
    return nextHandle_++;
}

void ZVK_RemoteConfigManager::RemoveInitAdmobListener(int handle) {
    initAdmobListeners_.erase(handle);
}

void ZVK_RemoteConfigManager::InitAdmob() {
    // Runs over a copy, so a listener may add or remove entries while it is called. One removed
    // during the round is still called in it, and one added waits for the next.
    const auto listeners = initAdmobListeners_;
    for (const auto& [handle, listener] : listeners) listener();
}

HT_REFLECT(ZVK_RemoteConfigManager, engine::Component) {
    using M = ZVK_RemoteConfigManager;
    type.Field("ADSSwitch", &M::ADSSwitch);
    type.Field("AdFrequencyTime", &M::AdFrequencyTime);
    type.Field("MenuAdFrequencyTime", &M::MenuAdFrequencyTime);
    type.Field("UpdateVersionCode", &M::UpdateVersionCode);
    type.Field("ServerAds", &M::ServerAds);
    type.Field("GamePlayAdFrequency", &M::GamePlayAdFrequency);
    type.Field("AdFrequency", &M::AdFrequency);
    type.Field("MenuAdFrequency", &M::MenuAdFrequency);
    type.Field("RemoteVersionCode", &M::RemoteVersionCode);
    type.Field("UpdatePanel", &M::UpdatePanel);
    type.Method("SetGamePlayFrequency", &M::SetGamePlayFrequency);
    type.Method("DisplayData", &M::DisplayData);
}
