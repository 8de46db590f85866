/*
 * AddingCoins resets the wait and starts a coroutine that raises currentCoins one by one to the
 * stored balance.
 */
#include "game/gameplay/CoinManager.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"

HT_REFLECT(CoinManager, engine::Component) {
    using M = CoinManager;
    type.Field("coinsText", &M::coinsText);
    type.Field("initialSpeed", &M::initialSpeed);
    type.Field("speedDecrement", &M::speedDecrement);
    type.Field("currentCoins", &M::currentCoins);
    type.Field("currentSpeed", &M::currentSpeed);
    type.Method("AddingCoins", &M::AddingCoins);
}

void CoinManager::AddingCoins() {
    currentSpeed = initialSpeed;
    StartCoroutine(CountToBalance());
}

engine::Routine CoinManager::CountToBalance() {
    // The balance is read again for each coin, so a payout during the count extends it. The label
    // never counts down.
    while (currentCoins < PrefsManager::GetCoinsValue()) {
        ++currentCoins;
        if (coinsText) coinsText->text = std::to_string(currentCoins);
        currentSpeed -= speedDecrement;
        // At 0.02 s a frame the floor is about 0.001 s: the waits run 0.09, 0.08 and so on to
        // 0.01, then stay at 0.01.
        if (currentSpeed < engine::Time::deltaTime() * kFloorPerFrameSecond) {
            currentSpeed = kSteadyWaitSeconds;
            co_await engine::WaitForSeconds{kSteadyWaitSeconds};
        } else {
            co_await engine::WaitForSeconds{currentSpeed};
        }
    }
}
