/*
 * Pays out a mission's or level's coins and animates the amounts. Enabling the screen settles the
 * new balance in PrefsManager first and leaves the two targets in addCointList; the count that
 * starts half a second later only changes labels, so cutting it short loses no coins. ScoreCounter
 * runs CountUp as a coroutine over those targets, and DoubleReward adds the same reward to the
 * stored balance again. Disabling the screen hands the sound back to the background music.
 */
#include "game/gameplay/ZVK_MoneyCounter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_SoundManager.h"

HT_REFLECT(ZVK_MoneyCounter, engine::Component) {
    using M = ZVK_MoneyCounter;
    type.Field("reward", &M::reward);
    type.Field("isFail", &M::isFail);
    type.Field("rewradMoneyText", &M::rewradMoneyText);
    type.Field("addCointList", &M::addCointList);
    type.Field("speed", &M::speed);
    type.Field("coinsSource", &M::coinsSource);
    type.Field("coinsCountSound", &M::coinsCountSound);
    type.Field("kmText", &M::kmText);
    type.Field("kmValues", &M::kmValues);
    type.Field("startsObj", &M::startsObj);
    type.Field("AllButton", &M::AllButton);
    type.Field("DoubleRewardBtn", &M::DoubleRewardBtn);
    type.Field("NoThanksButton", &M::NoThanksButton);
    type.Field("Threebutton", &M::Threebutton);
    type.Field("tempMoney", &M::tempMoney);
    type.Method("DoubleReward", &M::DoubleReward);
    type.Method("DisplayRandomKM", &M::DisplayRandomKM);
    type.Method("StartOn", &M::StartOn);
    type.Method("ScoreCounter", &M::ScoreCounter);
}

namespace {

// Scene references may be left unset; those are passed over.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string ShortestFloat(float value) {
    char buffer[32];
    // Without a precision to_chars writes the shortest text that reads back as the same float, so
    // 10.0f gives "10". It adds no terminator, hence the string is built from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ZVK_MoneyCounter::FormatN0(int value) {
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in
    // int.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 has seven, so
        // commas fall before i = 1 (six left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// --- the screen opens ---

void ZVK_MoneyCounter::OnEnable() {
    ChooseReward();
    // Must follow ChooseReward, which may overwrite reward. A failed mission worth 500 ends at 500
    // - 800 = -300, which lowers the balance.
    if (isFail) reward -= kFailPenalty;
    ZVK_LevelManager* levels = ZVK_LevelManager::instace;
    const int collected = levels ? levels->coinsCounter : 0;
    // With 5000 stored, a reward of 200 and 120 coins collected, the balance becomes 5320 and the
    // targets below are 200 and 5320.
    const int balance = PrefsManager::GetCoinsValue() + reward + collected;
    PrefsManager::SetCoinsValue(balance);
    DisplayRandomKM();
    // The order must match rewradMoneyText, since CountUp uses a target's index as its label's
    // index.
    addCointList = {reward, balance};
    SetShown(AllButton, true);
    SetShown(DoubleRewardBtn, true);
    SetShown(NoThanksButton, true);
    engine::Time::SetTimeScale(1.0f);
    SetShown(Threebutton, false);
    Invoke("StartOn", kStartDelaySeconds);
    Invoke("ScoreCounter", kStartDelaySeconds);
}

void ZVK_MoneyCounter::OnDisable() {
    if (ZVK_SoundManager::Instance) ZVK_SoundManager::Instance->PlayBgSound();
}

// The reward table is the level manager's: by mission in free play, by level in level mode 0.
// Anything else, or a number the table lacks, keeps the reward the screen already has.
void ZVK_MoneyCounter::ChooseReward() {
    ZVK_LevelManager* levels = ZVK_LevelManager::instace;
    const char* what = nullptr;
    int number = 0;
    if (PrefsManager::IsFreeMode()) {
        what = "mission";
        number = PrefsManager::GetCurrentMission();
    } else if (PrefsManager::GetLevelMode() == 0) {
        what = "level";
        number = PrefsManager::GetCurrentLevel();
    } else {
        return;
    }
    if (!levels) {
        engine::Log::Warning(gameObject().Path() +
                             ": ZVK_MoneyCounter: no level manager, so no reward table; the " +
                             "reward stays " + std::to_string(reward));
        return;
    }
    // The number comes from saved preferences and the table from the scene, so they may disagree;
    // both ends are checked before indexing.
    if (number < 0 || number >= static_cast<int>(levels->Reward.size())) {
        engine::Log::Warning(levels->gameObject().Path() + ": ZVK_LevelManager.Reward has no " +
                             "entry for " + what + " " + std::to_string(number) +
                             "; the reward stays " + std::to_string(reward));
        return;
    }
    reward = levels->Reward[number];
}

void ZVK_MoneyCounter::DisplayRandomKM() {
    if (!kmText || kmValues.empty()) return;
    const int pick = engine::Random::Global().Range(0, static_cast<int>(kmValues.size()));
    kmText->text = ShortestFloat(kmValues[pick]) + " km";
}

void ZVK_MoneyCounter::StartOn() {
    SetShown(startsObj, true);
}

void ZVK_MoneyCounter::ScoreCounter() {
    StartCoroutine(CountUp());
}

// --- counting ---

void ZVK_MoneyCounter::SetLabel(size_t index, int value) {
    // There may be fewer labels than targets; a target without a label still takes its time in the
    // count.
    if (index < rewradMoneyText.size() && rewradMoneyText[index])
        rewradMoneyText[index]->text = FormatN0(value);
}

engine::Routine ZVK_MoneyCounter::CountUp() {
    // Copied: a second opening may replace the list while this count runs.
    const std::vector<int> targets = addCointList;
    for (size_t i = 0; i < targets.size(); ++i) {
        const int target = targets[i];
        int current = 0;
        // Set again for each target, so a speed from the scene data does not last into the count.
        speed = kStepCoins;
        tempMoney = 0;
        bool ticking = false;
        while (current < target) {
            // The sound starts once per target, not once per step, and is stopped when the target
            // is reached.
            if (!ticking) {
                if (coinsSource && coinsCountSound) coinsSource->PlayOneShot(coinsCountSound);
                ticking = true;
            }
            // The min keeps the last step from overshooting: 120 is shown as 50, 100, 120, which
            // takes three steps of 0.02 seconds.
            current = std::min(target, current + static_cast<int>(std::ceil(speed)));
            SetLabel(i, current);
            if (current >= target && ticking) {
                if (coinsSource) coinsSource->Stop();
                ticking = false;
            }
            co_await engine::WaitForSeconds{kStepSeconds};
        }
    }
    // A zero or negative reward never enters the loop above, so this is where its label gets
    // written.
    SetLabel(0, reward);
    addCointList.clear();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::Info("TimeScale: " + ShortestFloat(engine::Time::timeScale()));
}

// --- the rewarded advert's payout ---

void ZVK_MoneyCounter::DoubleReward() {
    // Hidden before paying, so the button cannot be pressed twice; OnEnable shows it again at the
    // next opening.
    SetShown(DoubleRewardBtn, false);
    // For a reward of 200 and a stored balance of 5320, the labels become 400 and 5,520.
    SetLabel(0, 2 * reward);
    // The first reward went to the balance when the screen opened.
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    // The balance label would otherwise keep showing the balance from before the doubling.
    SetLabel(1, PrefsManager::GetCoinsValue());
    SetShown(AllButton, true);
}
