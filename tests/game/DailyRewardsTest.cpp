/*
 * Drives the daily reward panel through calendar days set by hand and checks the claims, the
 * labels and marks, the stored progress and the coins. The fixture builds the panel in code, and a
 * listener collects the claimed day numbers. Showing the panel is what makes it read the day and
 * the preferences again, so tests change the day first and then switch the panel from inactive to
 * active. Progress lives in the preferences, which is how a second panel can stand for a relaunch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "packages/dailyrewards/DailyRewards.h"

using engine::GameObject;

namespace {

class DailyRewardsTest : public ::testing::Test {
  protected:
    // The panel is inactive while its component and lists are filled, so its first showing finds
    // all the parts in place. The lists are indexed from 0: day 1 uses prizeLabels[0] and
    // claimedMarks[0]. doubleButton stays unset here.
    DailyRewardsTest() {
        world.SetPreferenceStore(store.get());
        panel.SetActive(false);
        rewards = &panel.AddComponent<DailyRewards>();
        for (int day = 1; day <= DailyRewards::kDays; ++day) {
            GameObject& tile = world.CreateObject("Day" + std::to_string(day), &panel);
            rewards->prizeLabels.push_back(
                &world.CreateObject("Prize", &tile).AddComponent<engine::Text>());
            rewards->claimedMarks.push_back(&world.CreateObject("Claimed", &tile));
        }
        rewards->claimButton = &world.CreateObject("Claim", &panel).AddComponent<engine::Button>();
        // The listener records days and pays nothing, so a plain Claim leaves the coin balance
        // unchanged in these tests.
        listener =
            DailyRewards::AddPrizeClaimedListener([this](int day) { claimed.push_back(day); });
        // The device facts outlive a single test, so each one starts again from the same day.
        SetToday(20000);
    }
    // Listeners are registered on the class, not on the panel. Without this removal, a claim in a
    // later test would call a lambda that holds a destroyed fixture.
    ~DailyRewardsTest() override { DailyRewards::RemovePrizeClaimedListener(listener); }

    // Changes the date only; a panel that is already open has to be hidden and shown again to
    // notice it.
    void SetToday(int day) { engine::Device::Facts().calendarDay = day; }
    // Shows the panel on `day` and claims.
    void ClaimOn(int day) {
        SetToday(day);
        panel.SetActive(true);
        rewards->Claim();
        // Hiding the panel makes the next call's SetActive(true) a real change of state, which
        // refreshes the panel.
        panel.SetActive(false);
    }

    // The member order matters: the world takes a raw pointer to the store and a reference to the
    // clock, so both come first and are destroyed after it. panel in turn needs the world.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    engine::World world{clock};
    GameObject& panel = world.CreateObject("DailyReward");
    DailyRewards* rewards = nullptr;
    std::vector<int> claimed;
    int listener = 0;
};

TEST_F(DailyRewardsTest, OneClaimPerCalendarDay) {
    panel.SetActive(true);
    rewards->Claim();
    // The second claim on the same day must do nothing: no event and no step to day 2.
    rewards->Claim();
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_FALSE(rewards->claimButton->interactable);
    EXPECT_TRUE(rewards->claimedMarks[0]->activeSelf());
    EXPECT_FALSE(rewards->claimedMarks[1]->activeSelf());

    SetToday(20001);
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_TRUE(rewards->claimButton->interactable);
    rewards->Claim();
    EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
    // The key holds the day to claim next, not the last one claimed: after days 1 and 2 it reads
    // 3.
    EXPECT_EQ(engine::Prefs::GetInt(DailyRewards::kDayKey), 3);
    EXPECT_EQ(engine::Prefs::GetInt(DailyRewards::kLastClaimDayKey), 20001);
}

TEST_F(DailyRewardsTest, TheWeekStartsAgainAfterDaySeven) {
    // Missed days do not reset the week: the next claim is simply the next day.
    for (int day : {20000, 20001, 20002, 20005, 20006, 20010, 20011, 20012, 20013}) ClaimOn(day);
    // Traced with the gaps: 20005 is the fourth claim and gives day 4, 20011 is the seventh and
    // gives day 7, and 20012 wraps to day 1.
    EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(DailyRewardsTest, ADamagedDayCounterStartsTheWeekAgain) {
    // 12 lies outside 1 to 7. The claim gives day 1, so a bad value is replaced, not wrapped round
    // to 12 - 7 = 5.
    engine::Prefs::SetInt(DailyRewards::kDayKey, 12);
    ClaimOn(20000);
    EXPECT_EQ(claimed, std::vector<int>{1});
}

TEST_F(DailyRewardsTest, LabelsShowThePrizesAndTheFinishedWeekStaysTicked) {
    for (int day = 20000; day < 20007; ++day) ClaimOn(day);
    // All seven days are claimed, but the calendar still reads 20006, so the ticks must stay until
    // the date changes.
    panel.SetActive(true);
    const std::vector<std::string> expected = {"1000",  "2000",  "5000", "10000",
                                               "15000", "25000", "25000"};
    for (int i = 0; i < DailyRewards::kDays; ++i) {
        EXPECT_EQ(rewards->prizeLabels[i]->text, expected[i]);
        EXPECT_TRUE(rewards->claimedMarks[i]->activeSelf()) << "day " << i + 1;
    }
    panel.SetActive(false);
    SetToday(20007);
    panel.SetActive(true);
    EXPECT_FALSE(rewards->claimedMarks[0]->activeSelf()) << "a new week";
}

TEST_F(DailyRewardsTest, DoubledClaimPaysThePrizeOnceMoreAndCloses) {
    PrefsManager::SetCoinsValue(100);
    ClaimOn(20000);
    ClaimOn(20001);  // day 2: 2000
    panel.SetActive(true);
    rewards->ClaimDoubled();
    // 100 + 2000 = 2100: ClaimDoubled itself adds one more day-2 prize, while the two normal
    // claims added nothing because no listener here pays.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2100);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(claimed, (std::vector<int>{1, 2})) << "no second event for the doubling";

    panel.SetActive(true);
    rewards->ClaimDoubled();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2100) << "one doubling a day";

    // The next launch's panel: still doubled today, so no offer and no second payout.
    GameObject& relaunched = world.CreateObject("DailyRewardAgain");
    // A new component on the same preferences, so what it knows about today's doubling must come
    // from there. It has no labels, marks or claim button, and the panel has to work without them.
    relaunched.SetActive(false);
    auto& again = relaunched.AddComponent<DailyRewards>();
    again.doubleButton = &world.CreateObject("Double", &relaunched);
    relaunched.SetActive(true);
    EXPECT_FALSE(again.doubleButton->activeSelf());
    again.ClaimDoubled();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2100) << "a relaunch does not double again";
    SetToday(20002);
    relaunched.SetActive(true);
    // The offer returns only after the new day's prize has been claimed.
    again.Claim();
    EXPECT_TRUE(again.doubleButton->activeSelf()) << "a new day, a new offer";
}

TEST_F(DailyRewardsTest, DoubledClaimBeforeClaimingClaimsFirst) {
    SetToday(20000);
    panel.SetActive(true);
    // With nothing claimed yet, one call does both steps: it raises the day 1 event and then adds
    // 1000 for the doubling.
    rewards->ClaimDoubled();
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000) << "the event's listener pays the first 1000";
}

TEST_F(DailyRewardsTest, ListenersHearEveryClaimUntilTheyLeave) {
    std::vector<int> second;
    const int handle =
        DailyRewards::AddPrizeClaimedListener([&](int day) { second.push_back(day); });
    ClaimOn(20000);
    // Removing one handle must leave the others in place: the second list stops at day 1 while the
    // fixture's listener still hears day 2. It also ends the lambda's use of the local vector
    // before that goes away.
    DailyRewards::RemovePrizeClaimedListener(handle);
    ClaimOn(20001);
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
}

TEST_F(DailyRewardsTest, ShowingThePanelClearsTheFirstMenuFlag) {
    PrefsManager::SetComeFromSplash(1);
    // Showing is enough to clear the flag; no claim is made.
    panel.SetActive(true);
    EXPECT_EQ(PrefsManager::GetComeFromSplash(), 0);
}

}  // namespace
