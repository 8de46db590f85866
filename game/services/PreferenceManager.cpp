/*
 * An unset key reads as 0, so adverts stay on until another value is stored.
 */
#include "game/services/PreferenceManager.h"

#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

bool PreferenceManager::GetAdsStatus() {
    return engine::Prefs::GetInt(PrefKeys::RemoveAds, 0) == 0;
}

void PreferenceManager::SetAdsStatus(int value) {
    engine::Prefs::SetInt(PrefKeys::RemoveAds, value);
}
