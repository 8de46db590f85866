/*
 * Counts watched adverts per offer and pays coins when an offer's target is reached.
 * ShowRewardedAd records the chosen offer in CurrentVideoNo, and WatchStatus later counts a view
 * for whatever offer that field holds, so the choice has to come first. Progress and coins live in
 * the saved preferences and not in this object; the labels are only copies of them.
 */
#include "game/frontend/ZVK_StoreManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_Data.h"
#include "game/services/ZVK_AdsCall.h"

HT_REFLECT(ZVK_StoreManager, engine::Component) {
    using S = ZVK_StoreManager;
    type.Field("numberOfvideo", &S::numberOfvideo);
    type.Field("reward", &S::reward);
    type.Field("InAppreward", &S::InAppreward);
    type.Field("watchvideoCount", &S::watchvideoCount);
    type.Field("rewardText", &S::rewardText);
    type.Field("erroPanel", &S::erroPanel);
    type.Field("CurrentVideoNo", &S::CurrentVideoNo);
    type.Field("nextvideoNo", &S::nextvideoNo);
    type.Field("money", &S::money);
    type.Method("ShowRewardedAd", &S::ShowRewardedAd);
    type.Method("WatchStatus", &S::WatchStatus);
    type.Method("UpdateCashText", &S::UpdateCashText);
    type.Method("InAppBuutonClick", &S::InAppBuutonClick);
    type.Method("RemoveAds", &S::RemoveAds);
    type.Method("UnlockAllVehicles", &S::UnlockAllVehicles);
    type.Method("UnlockAllVehiclesAndLevels", &S::UnlockAllVehiclesAndLevels);
}

namespace {

// Gives null for an index outside the list as well as for an empty slot, so a label list shorter
// than the offer list leaves some offers without a label instead of reading past the end.
template <class T>
T* At(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

}  // namespace

void ZVK_StoreManager::Start() {
    instance = this;
    // The loop counter is the public field itself, so after Start nextvideoNo equals the number of
    // offers: 3 for three offers.
    for (nextvideoNo = 0; nextvideoNo < static_cast<int>(numberOfvideo.size()); ++nextvideoNo)
        ShowProgress(nextvideoNo);
    for (int offer = 0; offer < static_cast<int>(reward.size()); ++offer)
        if (engine::Text* label = At(rewardText, offer))
            label->text = std::to_string(reward[offer]);
}

void ZVK_StoreManager::Update() {
    // The balance is read again on each update, so coins added elsewhere appear without anyone
    // notifying the store.
    if (money) money->text = std::to_string(PrefsManager::GetCoinsValue());
}

void ZVK_StoreManager::OnDestroy() {
    // Clears the pointer only if it still refers to this store, so a newer store that has taken it
    // over stays registered.
    if (instance == this) instance = nullptr;
}

std::string ZVK_StoreManager::WatchKey(int offer) {
    // The position is part of the saved key: reordering the offers would hand one offer's progress
    // to another.
    return std::string(PrefKeys::GetWatchVideo) + std::to_string(offer);
}

bool ZVK_StoreManager::IsOffer(int offer) const {
    return offer >= 0 && offer < static_cast<int>(numberOfvideo.size());
}

void ZVK_StoreManager::ShowProgress(int offer) {
    // numberOfvideo is indexed without a check, so callers must pass a valid offer.
    if (engine::Text* label = At(watchvideoCount, offer))
        label->text = std::to_string(engine::Prefs::GetInt(WatchKey(offer), 0)) + "/" +
                      std::to_string(numberOfvideo[offer]);
}

// --- watch to earn ---

void ZVK_StoreManager::ShowRewardedAd(int no) {
    // Stored before the advert is requested because the callback is static and receives no offer
    // number.
    CurrentVideoNo = no;
    ZVK_Data::AdType = ZVK_Data::kStoreOffer;
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) ads->showRewardADsBoth(&GiverewaredNow);
}

void ZVK_StoreManager::GiverewaredNow() {
    ZVK_Data::RewardedAdWatched();
    engine::Log::Info("RewardGiven");
}

void ZVK_StoreManager::WatchStatus() {
    // A button numbered past the scene's offers would count under a key no label shows.
    if (!IsOffer(CurrentVideoNo)) {
        engine::Log::Warning("ZVK_StoreManager on " + gameObject().Path() + ": no offer " +
                             std::to_string(CurrentVideoNo) + " (the store has " +
                             std::to_string(numberOfvideo.size()) + ")");
        return;
    }
    const std::string key = WatchKey(CurrentVideoNo);
    const int watched = engine::Prefs::GetInt(key, 0) + 1;
    engine::Prefs::SetInt(key, watched);
    engine::Log::Info("Watch Status Called");
    // Equality, not at-least: a counter already past a lowered target keeps counting unpaid.
    if (watched == numberOfvideo[CurrentVideoNo]) {
        // An offer without a reward entry pays 0 coins, yet its counter is still reset.
        const int coins =
            CurrentVideoNo < static_cast<int>(reward.size()) ? reward[CurrentVideoNo] : 0;
        UpdateCashText(coins);
        engine::Prefs::SetInt(key, 0);
    }
    ShowProgress(CurrentVideoNo);
}

void ZVK_StoreManager::UpdateCashText(int newCoins) {
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + newCoins);
}

// --- paid offers: nothing is sold ---

void ZVK_StoreManager::InAppBuutonClick(int id) {
    if (id >= 0 && id < static_cast<int>(InAppreward.size())) (void)InAppreward[id];
}

void ZVK_StoreManager::InApp(int, int) {}
void ZVK_StoreManager::RemoveAds() {}
void ZVK_StoreManager::UnlockAllVehicles() {}
void ZVK_StoreManager::UnlockAllVehiclesAndLevels() {}
