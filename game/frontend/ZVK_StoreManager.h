#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The coin store panel: watch-to-earn offers (watch numberOfvideo[i] rewarded adverts, receive
// reward[i] coins, progress kept per offer across launches), the coin balance, and paid
// offers whose buttons do nothing: the game sells nothing.
//
// An offer is numbered by its position (0 for the first): the number its button passes to
// ShowRewardedAd, the index into the arrays and the suffix of its progress key are one.
class ZVK_StoreManager : public engine::Component {
  public:
    static inline ZVK_StoreManager* instance = nullptr;

    std::vector<int> numberOfvideo;
    std::vector<int> reward;
    std::vector<int> InAppreward;
    std::vector<engine::Text*> watchvideoCount;
    std::vector<engine::Text*> rewardText;
    engine::GameObject* erroPanel = nullptr;
    int CurrentVideoNo = 0;
    int nextvideoNo = 0;
    engine::Text* money = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedAd(int no);
    static void GiverewaredNow();
    void WatchStatus();
    void UpdateCashText(int newCoins);
    void InAppBuutonClick(int id);
    void InApp(int id, int coins);
    void RemoveAds();
    void UnlockAllVehicles();
    void UnlockAllVehiclesAndLevels();

    static std::string WatchKey(int offer);

  private:
    void ShowProgress(int offer);
    bool IsOffer(int offer) const;
};
