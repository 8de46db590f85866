#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The seven-day prize panel. One prize may be claimed per calendar day (the device's day
// number); the day counter runs 1..7 and starts again at 1 after day 7. A claim raises the
// class-wide prize-claimed event with the day claimed: the game pays the coins it decides on.
// The doubled claim, paid after a rewarded advert, adds the day's prize to the coin balance once
// more itself (claiming first when today's prize is still open) and closes the panel; it never
// raises the event a second time.
//
// Its own preference keys: "DailyRewards.Day" (next day to claim, 1..7, default 1),
// "DailyRewards.LastClaimDay" (calendar day of the last claim, default -1 = never) and
// "DailyRewards.DoubledDay" (calendar day of the last doubled claim, default -1 = never), so
// that a relaunch does not offer the doubling a second time on the same day.
class DailyRewards : public engine::Component {
  public:
    static constexpr const char* kDayKey = "DailyRewards.Day";
    static constexpr const char* kLastClaimDayKey = "DailyRewards.LastClaimDay";
    static constexpr const char* kDoubledDayKey = "DailyRewards.DoubledDay";
    // The game's keys the package writes: the coin balance and the first-menu flag.
    static constexpr const char* kCoinsKey = "COINSEARNED";
    static constexpr const char* kComeFromSplashKey = "ComeFromSplash";
    static constexpr int kDays = 7;

    std::vector<int> prizes = {1000, 2000, 5000, 10000, 15000, 25000, 25000};
    std::vector<engine::Text*> prizeLabels;         // one per day: the prize amount
    std::vector<engine::GameObject*> claimedMarks;  // one per day: shown once claimed this week
    std::vector<engine::GameObject*> todayMarks;    // one per day: shown on the day to claim
    engine::Button* claimButton = nullptr;
    engine::GameObject* doubleButton = nullptr;  // the rewarded-advert offer, after a claim
    engine::Text* statusText = nullptr;

    void OnEnable() override;

    void Claim();
    void ClaimDoubled();
    void Close();

    // The next day to claim (1..7), whether it may be claimed today, and its prize.
    static int CurrentDay();
    static bool CanClaimToday();
    int PrizeFor(int day) const;  // 0 for a day without a prize

    // Class-wide: every panel's claims reach every listener, in the order they subscribed.
    // Add returns the handle that Remove takes.
    static int AddPrizeClaimedListener(std::function<void(int day)> listener);
    static void RemovePrizeClaimedListener(int handle);

  private:
    static int Today();
    static int LastClaimDay();
    static void RaisePrizeClaimed(int day);
    int DayClaimedToday() const;  // the day whose prize was claimed today, 0 if none
    static bool DoubledToday();
    void Refresh();

    static inline std::map<int, std::function<void(int)>> listeners_;
    static inline int nextHandle_ = 1;
};
