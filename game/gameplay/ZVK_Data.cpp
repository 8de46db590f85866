/*
 * Pays rewards and package unlocks into the stored preferences and into whichever screens are
 * present. RewardedAdWatched switches on the static AdType and calls one grant, which looks up the
 * live component it needs and leaves that part out when there is none. The package functions write
 * their preferences before raising the matching event, so a subscriber reads the new state. The
 * payouts and grants are static and need no instance.
 */
#include "game/gameplay/ZVK_Data.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/ZVK_PlayerSelection.h"
#include "game/frontend/ZVK_StoreManager.h"
#include "game/gameplay/ZVK_MoneyCounter.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/dailyrewards/DailyRewards.h"
#include "packages/vehicle/CarDashboard.h"

HT_REFLECT(ZVK_Data, engine::Component) {
    type.Method("CoinsAddition", &ZVK_Data::CoinsAddition);
    type.Method("GoldAddition", &ZVK_Data::GoldAddition);
}

namespace {

constexpr int kAllMissionsLevel = 20;
constexpr int kVehicleCount = 5;

// The first live component of the current scene, or null.
template <class T>
T* FindInScene() {
    // The callers are static and may run when there is no current world, hence the null check.
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<T>() : nullptr;
}

}  // namespace

void ZVK_Data::Start() {
    // Keeps this object alive when another scene loads.
    world().DontDestroyOnLoad(gameObject());
}

void ZVK_Data::ResetClassState() {
    // Static members outlive any world or component, so they have to be put back by hand.
    AdType = 0;
    OnRemoveAds.Clear();
    OnUnlockAllPlayers.Clear();
    OnUnlockPlayersCheck.Clear();
    OnUnlockAllMission.Clear();
}

// --- rewarded adverts ---

void ZVK_Data::RewardedAdWatched() {
    // One kind applies; no grant changes AdType.
    switch (AdType) {
        case kCoins500:
            AddCoins(500);
            RewardReceived("Get_500_Coins");
            break;
        case kNitro:
            GrantNitro();
            break;
        case kCoins1000:
            AddCoins(1000);
            RewardReceived("Get_1000_Coins");
            break;
        case kDoubleMissionReward:
            GrantDoubleMissionReward();
            break;
        case kFuelTank:
            GrantFuelTank();
            break;
        case kNextLevel:
            GrantNextLevel();
            break;
        case kStoreOffer:
            GrantStoreOffer();
            break;
        case kTestDrive:
            GrantTestDrive();
            break;
        case kCoins500NoCash:
            GrantCoinsForNoCash();
            break;
        case kDoubleDailyReward:
            GrantDoubleDailyReward();
            break;
        // A value with no case, such as 8, pays nothing and reports nothing.
        default:
            break;
    }
}

void ZVK_Data::AddCoins(int coins) {
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coins);
}

void ZVK_Data::RewardReceived(const char* placement) {
    // The leading `::` is needed: inside this class, plain AdType is the static int that holds the
    // reward kind, not the analytics enum.
    ProgressAnalytics::NewAdEvent(AdAction::RewardReceived, ::AdType::RewardedVideo, "Admob",
                                  placement);
}

void ZVK_Data::GrantNitro() {
    // The charges are the player's whatever screen is open; only the display needs a car HUD.
    PrefsManager::SetNosCount(2);
    CarDashboard* dashboard = FindInScene<CarDashboard>();
    if (!dashboard) return;
    dashboard->RefreshNitro();
    RewardReceived("Get_Nos");
}

void ZVK_Data::GrantDoubleMissionReward() {
    ZVK_MoneyCounter* counter = FindInScene<ZVK_MoneyCounter>();
    // Without a counter in the scene there is no reward to double, so nothing is reported either.
    if (!counter) return;
    counter->DoubleReward();
    RewardReceived("Get_double_reward");
}

void ZVK_Data::GrantFuelTank() {
    // Sends no analytics event from here, unlike the coin grants; the same holds for the store
    // offer and the doubled daily reward.
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->FullTankWithVideo();
}

void ZVK_Data::GrantTestDrive() {
    ZVK_PlayerSelection* selection = ZVK_PlayerSelection::instance;
    if (!selection) return;
    selection->TestDrive();
    RewardReceived("Get_testDrive");
}

void ZVK_Data::GrantStoreOffer() {
    if (ZVK_StoreManager* store = FindInScene<ZVK_StoreManager>()) store->WatchStatus();
}

void ZVK_Data::GrantNextLevel() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (!ui) return;
    ui->Next();
    RewardReceived("Next_Level");
}

void ZVK_Data::GrantDoubleDailyReward() {
    if (DailyRewards* daily = FindInScene<DailyRewards>()) daily->ClaimDoubled();
}

void ZVK_Data::GrantCoinsForNoCash() {
    // Coins are paid and reported before the lookup, so the payout does not depend on the
    // selection screen being there; only closing its notice does.
    AddCoins(500);
    RewardReceived("Get_500_Coins");
    if (ZVK_PlayerSelection* selection = FindInScene<ZVK_PlayerSelection>()) selection->OffNoCash();
}

// --- paid packages ---

void ZVK_Data::RemoveAdsPurchased() {
    // Hides the promotion tiles; adverts themselves follow "RemoveAds", which stays as it is.
    engine::Prefs::SetInt(PrefKeys::removeads, 1);
    // Written out before the event, so the purchase is stored before any subscriber runs.
    engine::Prefs::Save();
    OnRemoveAds.Raise();
}

void ZVK_Data::UnlockAllPurchased() {
    RemoveAdsPurchased();
}

void ZVK_Data::UnlockAllMissiionsPurchased() {
    PrefsManager::SetLevelLocking(kAllMissionsLevel);
    // Two records are kept, the level lock above and this flag; both are set before subscribers
    // hear of the unlock.
    engine::Prefs::SetFloat(PrefKeys::UnlockAllLevels, 1.0f);
    OnUnlockAllMission.Raise();
}

void ZVK_Data::UnlockAllVehiclesPurchased() {
    engine::Log::Info("Data:unlock vehicle");
    PrefsManager::UnLockAllVehicle(kVehicleCount);
    engine::Prefs::SetFloat(PrefKeys::UnlockAllVehicles, 1.0f);
    OnUnlockAllPlayers.Raise();
    OnUnlockPlayersCheck.Raise();
}

void ZVK_Data::RewardEconomyPakage() {
    // Runs the three grants whole, so their events fire just as for separate purchases.
    RemoveAdsPurchased();
    UnlockAllMissiionsPurchased();
    UnlockAllVehiclesPurchased();
    engine::Prefs::SetFloat(PrefKeys::unlockEconomyPackage, 1.0f);
    // The vehicle grant has already raised this once, but before the economy flag was set; raising
    // it again lets subscribers see that flag.
    OnUnlockPlayersCheck.Raise();
}

void ZVK_Data::CoinsAddition(int) {}
void ZVK_Data::GoldAddition(int) {}
