#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "game/core/GrantEvent.h"

// Every reward paid for a rewarded advert, and the grants of the paid packages. A screen
// that offers a reward sets AdType, then asks the ads manager for a rewarded advert whose
// reward callback ends in RewardedAdWatched, which pays the kind set. The package grants are
// complete operations, announced by the class-wide events below.
class ZVK_Data : public engine::Component {
  public:
    // The reward kinds a screen may set.
    static constexpr int kCoins500 = 0;
    static constexpr int kNitro = 1;
    static constexpr int kCoins1000 = 2;
    static constexpr int kDoubleMissionReward = 3;
    static constexpr int kFuelTank = 4;
    static constexpr int kTestDrive = 5;
    static constexpr int kStoreOffer = 6;
    static constexpr int kNextLevel = 7;
    static constexpr int kDoubleDailyReward = 14;
    static constexpr int kCoins500NoCash = 16;

    using RemoveAds = std::function<void()>;
    using UnlockAllPlayers = std::function<void()>;
    using UnlockPlayers = std::function<void()>;
    using UnlockAllMission = std::function<void()>;

    // The kind of the next payout. It keeps its value after a payout, and a launch starts
    // at 0, so a payout with no kind set pays 500 coins.
    static inline int AdType = 0;

    static inline GrantEvent OnRemoveAds;
    static inline GrantEvent OnUnlockAllPlayers;
    static inline GrantEvent OnUnlockPlayersCheck;
    static inline GrantEvent OnUnlockAllMission;

    void Start() override;

    static void RewardedAdWatched();

    static void RemoveAdsPurchased();
    static void UnlockAllPurchased();
    static void UnlockAllMissiionsPurchased();
    static void UnlockAllVehiclesPurchased();
    static void RewardEconomyPakage();

    void CoinsAddition(int coins);
    void GoldAddition(int coins);

    // A fresh launch's class-wide state: kind 0 and no subscribers.
    static void ResetClassState();

  private:
    static void AddCoins(int coins);
    static void RewardReceived(const char* placement);
    static void GrantNitro();
    static void GrantDoubleMissionReward();
    static void GrantFuelTank();
    static void GrantTestDrive();
    static void GrantStoreOffer();
    static void GrantNextLevel();
    static void GrantDoubleDailyReward();
    static void GrantCoinsForNoCash();
};
