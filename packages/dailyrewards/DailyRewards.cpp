/*
 * Runs the prize week from three stored integers: the next day to claim, the calendar day of the
 * last claim and that of the last doubling. What the panel shows is derived from them in Refresh,
 * so a claim stores its state first and redraws afterwards. The listeners are static and shared by
 * all panels, while the prizes belong to each panel.
 */
#include "packages/dailyrewards/DailyRewards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::Prefs;

namespace {

// Days count from 1, so the remainder is taken before adding one: 6 gives 7, and 7 gives 1.
int NextDay(int day) {
    return day % DailyRewards::kDays + 1;
}

// Adding kDays keeps the remainder from going negative: day 1 gives (1 + 7 - 2) % 7 + 1 = 7.
int PreviousDay(int day) {
    return (day + DailyRewards::kDays - 2) % DailyRewards::kDays + 1;
}

// A list shorter than the week gives null, so callers need just one test for a missing widget.
template <class T>
T* At(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

}  // namespace

void DailyRewards::OnEnable() {
    // Showing the panel is the first menu's welcome: the next menu must not show it again.
    if (Prefs::GetInt(kComeFromSplashKey, 0) == 1) Prefs::SetInt(kComeFromSplashKey, 0);
    Refresh();
}

void DailyRewards::Claim() {
    if (!CanClaimToday()) return;
    // The day is read before the counter moves on. Both keys are stored before the event, so a
    // listener that asks CanClaimToday or calls Claim again finds the day already taken.
    const int day = CurrentDay();
    Prefs::SetInt(kLastClaimDayKey, Today());
    Prefs::SetInt(kDayKey, NextDay(day));
    engine::Log::Info("DailyRewards: claimed day " + std::to_string(day));
    RaisePrizeClaimed(day);
    Refresh();
}

// Claim does nothing when today's prize is already taken, and either way DayClaimedToday then
// names the day. For day 3 the counter stands at 4, the day before it is 3, and the default prize
// of 5000 is added.
void DailyRewards::ClaimDoubled() {
    Claim();
    const int day = DayClaimedToday();
    if (day > 0 && !DoubledToday()) {
        Prefs::SetInt(kDoubledDayKey, Today());
        Prefs::SetInt(kCoinsKey, Prefs::GetInt(kCoinsKey, 0) + PrizeFor(day));
    }
    Close();
}

void DailyRewards::Close() {
    gameObject().SetActive(false);
}

int DailyRewards::CurrentDay() {
    const int day = Prefs::GetInt(kDayKey, 1);
    // A damaged counter starts the week again rather than pointing past the prizes.
    return day >= 1 && day <= kDays ? day : 1;
}

bool DailyRewards::CanClaimToday() {
    // Only a difference matters, so missing some days does not restart the week.
    return LastClaimDay() != Today();
}

int DailyRewards::PrizeFor(int day) const {
    const int index = day - 1;
    return index >= 0 && index < static_cast<int>(prizes.size()) ? prizes[index] : 0;
}

int DailyRewards::AddPrizeClaimedListener(std::function<void(int day)> listener) {
    // Handles only grow and the map is sorted by them, which makes the calling order the order of
    // subscription.
    const int handle = nextHandle_++;
    listeners_.emplace(handle, std::move(listener));
    return handle;
}

void DailyRewards::RemovePrizeClaimedListener(int handle) {
    listeners_.erase(handle);
}

int DailyRewards::Today() {
    return engine::Device::Facts().calendarDay;
}

int DailyRewards::LastClaimDay() {
    return Prefs::GetInt(kLastClaimDayKey, -1);
}

void DailyRewards::RaisePrizeClaimed(int day) {
    // A copy, so that a listener may unsubscribe while being called.
    const auto listeners = listeners_;
    // A listener removed during this round is still called in it, and one added waits for the next
    // claim. An empty function would throw if called.
    for (const auto& [handle, listener] : listeners)
        if (listener) listener(day);
}

bool DailyRewards::DoubledToday() {
    return Prefs::GetInt(kDoubledDayKey, -1) == Today();
}

int DailyRewards::DayClaimedToday() const {
    // The counter has already moved on after a claim, so today's day is the one before it: a
    // counter of 1 means day 7.
    return CanClaimToday() ? 0 : PreviousDay(CurrentDay());
}

// Example: with day 3 claimed today, the counter is 4, days 1 to 3 are ticked and day 3 stays
// highlighted. Tomorrow the ticks are the same and the highlight moves to day 4.
void DailyRewards::Refresh() {
    const int claimedToday = DayClaimedToday();
    const int current = CurrentDay();
    // After day 7 the counter is back at 1, but the finished week stays ticked until tomorrow.
    const int claimedThrough = claimedToday == kDays ? kDays : current - 1;
    for (int day = 1; day <= kDays; ++day) {
        if (engine::Text* label = At(prizeLabels, day - 1))
            label->text = std::to_string(PrizeFor(day));
        if (engine::GameObject* mark = At(claimedMarks, day - 1))
            mark->SetActive(day <= claimedThrough);
        const int highlighted = claimedToday > 0 ? claimedToday : current;
        if (engine::GameObject* mark = At(todayMarks, day - 1)) mark->SetActive(day == highlighted);
    }
    if (claimButton) claimButton->interactable = claimedToday == 0;
    // Also shown before the claim, because ClaimDoubled claims first; it hides only once today's
    // doubling is taken.
    if (doubleButton) doubleButton->SetActive(claimedToday == 0 || !DoubledToday());
    // After a claim, current is already the day that opens tomorrow.
    if (statusText)
        statusText->text = claimedToday == 0
                               ? "Day " + std::to_string(current) + " reward is ready!"
                               : "Come back tomorrow for Day " + std::to_string(current);
}

HT_REFLECT(DailyRewards, engine::Component) {
    type.Field("prizes", &DailyRewards::prizes);
    type.Field("prizeLabels", &DailyRewards::prizeLabels);
    type.Field("claimedMarks", &DailyRewards::claimedMarks);
    type.Field("todayMarks", &DailyRewards::todayMarks);
    type.Field("claimButton", &DailyRewards::claimButton);
    type.Field("doubleButton", &DailyRewards::doubleButton);
    type.Field("statusText", &DailyRewards::statusText);
    type.Method("Claim", &DailyRewards::Claim);
    type.Method("ClaimDoubled", &DailyRewards::ClaimDoubled);
    type.Method("Close", &DailyRewards::Close);
}
