/*
 * Checks what a watched advert or a package grant changes: coins, nitro, offer counters, unlock
 * keys, raised events and reported analytics. The flow passes through static state in ZVK_Data: a
 * button sets AdType, and RewardedAdWatched later pays whatever kind is set. Pay takes that path
 * directly, while the store tests call ShowRewardedAd and let RecordingAds finish the advert.
 * Statics outlive a test, so the fixture resets them before and after each one and supplies a new
 * preference store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/ZVK_IapPanel.h"
#include "game/frontend/ZVK_StoreManager.h"
#include "game/gameplay/ZVK_Data.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/dailyrewards/DailyRewards.h"
#include "packages/vehicle/CarDashboard.h"
#include "support/AnalyticsText.h"
#include "support/RecordingAds.h"

using engine::GameObject;
using engine::Prefs;
using Events = std::vector<std::string>;

namespace {

// Builds the text expected from AdEventTexts for a paid reward; the placement is the only part
// that varies between kinds.
std::string Received(const std::string& placement) {
    return "reward_received/rewarded_video/Admob/" + placement;
}

class RewardGrantsTest : public ::testing::Test {
  protected:
    RewardGrantsTest() {
        world.SetPreferenceStore(store.get());
        ZVK_Data::ResetClassState();
        ProgressAnalytics::Initialize();
    }
    ~RewardGrantsTest() override { ZVK_Data::ResetClassState(); }

    void Pay(int kind) {
        ZVK_Data::AdType = kind;
        ZVK_Data::RewardedAdWatched();
    }

    // A store of two offers, opened (its labels filled) as the scene would.
    ZVK_StoreManager& OpenStore(std::vector<int> videos, std::vector<int> coins) {
        GameObject& panel = world.CreateObject("Store");
        // The panel stays off while it is being filled, so that its activation finds the offers
        // and their labels in place. Activating first would run the component on empty lists.
        panel.SetActive(false);
        // This local name hides the fixture's preference store of the same name for the rest of
        // the method.
        auto& store = panel.AddComponent<ZVK_StoreManager>();
        store.numberOfvideo = std::move(videos);
        store.reward = std::move(coins);
        // There is one paid offer, so button 0 has an entry here and button 7 lies past the end.
        store.InAppreward = {10000};
        for (size_t i = 0; i < store.numberOfvideo.size(); ++i) {
            store.watchvideoCount.push_back(
                &world.CreateObject("Progress", &panel).AddComponent<engine::Text>());
            store.rewardText.push_back(
                &world.CreateObject("Reward", &panel).AddComponent<engine::Text>());
        }
        panel.SetActive(true);
        world.Step();
        return store;
    }

    // Declared before the world so that it outlives it; the world holds only the raw pointer
    // passed in the constructor. The clock must come before the world for the same reason.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    engine::World world{clock};
};

}  // namespace

TEST_F(RewardGrantsTest, EachKindPaysWhatItNamesEvenWithNothingElseInTheScene) {
    struct Case {
        int kind;
        int coins;
        Events events;
    };
    const Case cases[] = {
        {0, 500, {Received("Get_500_Coins")}},
        {2, 1000, {Received("Get_1000_Coins")}},
        // The notice to close is not there; the coins and their event still are.
        {16, 500, {Received("Get_500_Coins")}},
        // The targets of these are not in the scene: nothing paid, nothing reported.
        {3, 0, {}},
        {4, 0, {}},
        {5, 0, {}},
        {6, 0, {}},
        {7, 0, {}},
        {14, 0, {}},
        {9, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        PrefsManager::SetCoinsValue(0);
        // Coins are set to zero for each case but recorded events pile up, so this count marks
        // where the events of the current case begin.
        const size_t before = AdEventTexts(world).size();
        Pay(c.kind);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.coins) << "kind " << c.kind;
        const Events all = AdEventTexts(world);
        EXPECT_EQ(Events(all.begin() + before, all.end()), c.events) << "kind " << c.kind;
        EXPECT_EQ(ZVK_Data::AdType, c.kind) << "the kind stays set after a payout";
    }
}

TEST_F(RewardGrantsTest, APayoutWithNoKindSetPaysFiveHundredCoins) {
    // AdType is left as the reset in the constructor put it, and the payout then equals that of
    // kind 0.
    ZVK_Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 500);
}

TEST_F(RewardGrantsTest, NitroIsStoredWithOrWithoutADashboardAndReportedOnlyWithOne) {
    PrefsManager::SetNosCount(0);
    // Without a dashboard the two charges are still stored, but no event is reported for them.
    Pay(ZVK_Data::kNitro);
    EXPECT_EQ(PrefsManager::GetNosCount(), 2);
    EXPECT_TRUE(AdEventTexts(world).empty());

    auto& dashboard = world.CreateObject("Dashboard").AddComponent<CarDashboard>();
    // The count goes back to 0 and the display is refreshed, so the 2 expected below can come only
    // from the second payout and not from the first.
    PrefsManager::SetNosCount(0);
    dashboard.RefreshNitro();
    Pay(ZVK_Data::kNitro);
    EXPECT_EQ(dashboard.nitroCharges(), 2) << "the display follows at once";
    EXPECT_EQ(AdEventTexts(world), Events{Received("Get_Nos")});
}

TEST_F(RewardGrantsTest, DoubledDailyPrizePaysTheDayOnceMoreAndCloses) {
    engine::Device::Facts().calendarDay = 20000;
    GameObject& panel = world.CreateObject("DailyReward");
    auto& daily = panel.AddComponent<DailyRewards>();
    daily.Claim();  // the game's own listener is not here: the claim itself pays nothing
    Pay(ZVK_Data::kDoubleDailyReward);
    // The claim paid nothing, so the whole 1000 comes from the doubled prize.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(AdEventTexts(world).empty());
}

TEST_F(RewardGrantsTest, AStoreOfferCountsOneAdvertAtATimeAndPaysAtItsTarget) {
    // The key ends in the offer's index counted from 0, so 1 means the second offer.
    Prefs::SetInt("GetWatchVideo1", 4);  // the second offer was started in an earlier launch
    ZVK_StoreManager& shop = OpenStore({3, 5}, {1500, 3000});
    EXPECT_EQ(shop.watchvideoCount[0]->text, "0/3");
    EXPECT_EQ(shop.watchvideoCount[1]->text, "4/5") << "a label reads its own offer's counter";
    EXPECT_EQ(shop.rewardText[1]->text, "3000");
    // A balance above zero shows that the payout is added to the coins and does not replace them.
    PrefsManager::SetCoinsValue(10);

    RecordingAds& ads = world.CreateObject("Ads").AddComponent<RecordingAds>();
    // The first two adverts only count. The third reaches the target of 3, which returns the
    // counter to 0 and adds 1500 to the 10 coins.
    const std::vector<std::pair<std::string, int>> steps = {
        {"1/3", 10}, {"2/3", 10}, {"0/3", 1510}};
    for (const auto& [label, coins] : steps) {
        shop.ShowRewardedAd(0);
        EXPECT_EQ(ZVK_Data::AdType, ZVK_Data::kStoreOffer);
        ads.FinishReward();
        EXPECT_EQ(shop.watchvideoCount[0]->text, label);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), coins);
    }
    EXPECT_EQ(Prefs::GetInt("GetWatchVideo0"), 0);
    EXPECT_EQ(Prefs::GetInt("GetWatchVideo1"), 4) << "the other offer is untouched";

    shop.ShowRewardedAd(1);
    ads.FinishReward();
    // The stored 4 plus this advert makes 5, the target, so the counter restarts and 1510 + 3000
    // gives 4510.
    EXPECT_EQ(shop.watchvideoCount[1]->text, "0/5");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 4510);
}

TEST_F(RewardGrantsTest, AStoreOfferPastALoweredTargetKeepsCountingUnpaid) {
    // A saved count of 6 already lies beyond the target of 3, as happens when the target is
    // lowered between launches.
    Prefs::SetInt("GetWatchVideo0", 6);
    ZVK_StoreManager& shop = OpenStore({3}, {1500});
    shop.CurrentVideoNo = 0;
    // The count goes from 6 to 7. Payment and restart happen on landing on the target, not on
    // being above it, so neither takes place here.
    shop.WatchStatus();
    EXPECT_EQ(shop.watchvideoCount[0]->text, "7/3");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);

    shop.CurrentVideoNo = 4;  // a button numbered past the offers counts nothing
    shop.WatchStatus();
    EXPECT_FALSE(Prefs::HasKey("GetWatchVideo4"));
}

TEST_F(RewardGrantsTest, PaidOfferButtonsChangeNothing) {
    ZVK_StoreManager& shop = OpenStore({3}, {1500});
    shop.InAppBuutonClick(0);
    shop.InAppBuutonClick(7);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::removeads));
    EXPECT_FALSE(Prefs::HasKey("GetWatchVideo0"));
}

TEST_F(RewardGrantsTest, EachAdvertPaysTheKindOfTheButtonThatAskedForIt) {
    ZVK_StoreManager& shop = OpenStore({3}, {1500});
    auto& panel = world.CreateObject("CoinOffer").AddComponent<ZVK_IapPanel>();
    RecordingAds& ads = world.CreateObject("Ads").AddComponent<RecordingAds>();
    shop.ShowRewardedAd(0);
    ads.FinishReward();
    // This button overwrites the kind left by the store offer, so the advert pays 1000 coins and
    // the offer's label stays at 1/3.
    panel.ShowRewardedAd(ZVK_Data::kCoins1000);
    ads.FinishReward();
    EXPECT_EQ(shop.watchvideoCount[0]->text, "1/3");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    // The store and the coin panel ask for their adverts through different calls, yet both end in
    // the same payout.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"showRewardVideo", "showRewardInt"}));

    // An advert closed early never calls back: nothing changes.
    panel.ShowRewardedAd(ZVK_Data::kCoins500);
    // Dropping the stored callback plays the part of the early close: the kind has been chosen,
    // but the payout is never run.
    ads.pendingReward = nullptr;
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
}

TEST_F(RewardGrantsTest, PackageGrantsWriteTheirKeysAndRaiseTheirEvents) {
    std::vector<std::string> heard;
    // The listeners refer to the local list above, so these events must not be raised once the
    // test body has ended.
    ZVK_Data::OnRemoveAds.Add([&] { heard.push_back("removeAds"); });
    ZVK_Data::OnUnlockAllPlayers.Add([&] { heard.push_back("allPlayers"); });
    ZVK_Data::OnUnlockPlayersCheck.Add([&] { heard.push_back("playersCheck"); });
    // The returned id is kept because Remove needs it further down.
    const int missions = ZVK_Data::OnUnlockAllMission.Add([&] { heard.push_back("missions"); });
    // The starting value is above the 20 that the grant writes, which is what makes the lowering
    // visible.
    PrefsManager::SetLevelLocking(30);

    ZVK_Data::RewardEconomyPakage();
    // The order of the calls is part of the check, and playersCheck is expected twice for one
    // package.
    EXPECT_EQ(heard, (std::vector<std::string>{"removeAds", "missions", "allPlayers",
                                               "playersCheck", "playersCheck"}));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::removeads), 1);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::RemoveAds)) << "adverts stay on";
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 20) << "the missions grant sets, even downwards";
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::UnlockAllLevels), 1.0f);
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::UnlockAllVehicles), 1.0f);
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::unlockEconomyPackage), 1.0f);
    for (int vehicle = 1; vehicle <= 4; ++vehicle)
        EXPECT_EQ(PrefsManager::GetPlayerState(vehicle), 1);
    EXPECT_FALSE(Prefs::HasKey("player0")) << "the free vehicle gets no key";
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 4);

    heard.clear();
    // With this listener gone a missions event leaves no trace in the list. The other three are
    // still attached, so the two calls below together raise removeAds once and neither of the
    // player events.
    ZVK_Data::OnUnlockAllMission.Remove(missions);
    ZVK_Data::UnlockAllMissiionsPurchased();
    ZVK_Data::UnlockAllPurchased();
    EXPECT_EQ(heard, std::vector<std::string>{"removeAds"});
}
