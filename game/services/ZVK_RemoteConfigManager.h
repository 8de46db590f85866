#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

class RemoteConfigTask;

// The remote values of the ads manager, fetched once per launch: the master switch of
// interstitials and banners, the interstitial gaps in gameplay and in menus, and the newest
// build number, which raises the blocking update prompt on older builds. It lives on the ads
// manager's object; the ads manager reads ServerAds and AdFrequency from `Inctance` and
// subscribes to the points where the network is initialised again (`InitAdmob`), which come
// after the fetch on every path but a fetch that never ends.
//
// Values the server sends that are of the wrong type or out of range are rejected with a
// warning naming the key, and the value in force stays.
class ZVK_RemoteConfigManager : public engine::Component {
  public:
    static inline ZVK_RemoteConfigManager* Inctance = nullptr;
    static inline bool isFirebaseInitialized = false;

    static constexpr float kMaxGapSeconds = 3600.0f;
    static constexpr float kMaxVersionCode = 1e9f;

    std::string ADSSwitch = "ADSSwitch";
    std::string AdFrequencyTime = "AdFrequencyTime";
    std::string MenuAdFrequencyTime = "MenuAdFrequencyTime";
    std::string UpdateVersionCode = "UpdateVersionCode";
    bool ServerAds = true;
    float GamePlayAdFrequency = 20.0f;
    float AdFrequency = 20.0f;
    float MenuAdFrequency = 20.0f;
    float RemoteVersionCode = 0.0f;
    engine::GameObject* UpdatePanel = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(const RemoteConfigTask& fetchTask);
    void DisplayData();
    void SetGamePlayFrequency();

    // Called each time the fetch asks for the ad network's (re)initialisation.
    int AddInitAdmobListener(std::function<void()> listener);
    void RemoveInitAdmobListener(int handle);

  private:
    void InitAdmob();
    void ReadSwitch(const std::string& key, bool& field);
    void ReadNumber(const std::string& key, float limit, const char* what, float& field);

    std::map<int, std::function<void()>> initAdmobListeners_;
    int nextHandle_ = 1;
};
