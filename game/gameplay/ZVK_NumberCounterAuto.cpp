/*
 * Counts a number up on a label in a set number of steps. UpdateScore and OnChecking both leave a
 * single target in addCointList and call ScoreCounter by name after a delay, which starts the
 * CountUp coroutine. CountUp works from its own copy of the list and empties the original when it
 * is done.
 */
#include "game/gameplay/ZVK_NumberCounterAuto.h"

#include <string>

#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"

HT_REFLECT(ZVK_NumberCounterAuto, engine::Component) {
    using M = ZVK_NumberCounterAuto;
    type.Field("reward", &M::reward);
    type.Field("numOfiteration", &M::numOfiteration);
    type.Field("rate", &M::rate);
    type.Field("rewradMoneyText", &M::rewradMoneyText);
    type.Field("addCointList", &M::addCointList);
    type.Field("tempMoney", &M::tempMoney);
    type.Field("coinsSource", &M::coinsSource);
    type.Field("coinsCountSound", &M::coinsCountSound);
    type.Method("UpdateScore", &M::UpdateScore);
    type.Method("OnChecking", &M::OnChecking);
    type.Method("ScoreCounter", &M::ScoreCounter);
}

void ZVK_NumberCounterAuto::UpdateScore(int value) {
    addCointList.clear();
    reward = value;
    addCointList.push_back(value);
    engine::Time::SetTimeScale(1.0f);
    // Clears the old figure during the delay; OnChecking leaves it standing until the count
    // starts.
    if (!rewradMoneyText.empty() && rewradMoneyText[0]) rewradMoneyText[0]->text = "0";
    Invoke("ScoreCounter", kUpdateDelaySeconds);
}

void ZVK_NumberCounterAuto::OnChecking() {
    addCointList.clear();
    addCointList.push_back(reward);
    engine::Time::SetTimeScale(1.0f);
    Invoke("ScoreCounter", kCheckingDelaySeconds);
}

void ZVK_NumberCounterAuto::ScoreCounter() {
    StartCoroutine(CountUp());
}

void ZVK_NumberCounterAuto::SetLabel(size_t index, int value) {
    if (index < rewradMoneyText.size() && rewradMoneyText[index])
        rewradMoneyText[index]->text = std::to_string(value);
}

engine::Routine ZVK_NumberCounterAuto::CountUp() {
    // The list and the step count are copied, so changes to them during the waits do not disturb
    // the running count; rate is read afresh at each step.
    const std::vector<int> values = addCointList;
    const int steps = numOfiteration;
    for (size_t i = 0; i < values.size(); ++i) {
        const int value = values[i];
        tempMoney = 0;
        // No steps: the whole value lands at once rather than dividing by zero.
        const int step = steps > 0 ? value / steps : 0;
        // Integer division drops the remainder, so it is kept for the end: 107 in 10 steps climbs
        // by 10 to 100, then lands on 107. A value of 7 stays at 0 for all ten steps and then
        // jumps to 7.
        const int remainder = steps > 0 ? value % steps : value;
        for (int n = 0; n < steps; ++n) {
            if (coinsSource && coinsCountSound) coinsSource->PlayOneShot(coinsCountSound);
            tempMoney += step;
            SetLabel(i, tempMoney);
            co_await engine::WaitForSeconds{rate};
        }
        tempMoney += remainder;
        SetLabel(i, tempMoney);
        if (coinsSource) coinsSource->Stop();
    }
    // With an empty list nothing is counted and the first label goes straight to reward.
    SetLabel(0, reward);
    addCointList.clear();
}
