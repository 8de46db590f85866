/*
 * Loads the player's UI size from the preference store on construction and saves it on every
 * change, with both paths going through the same clamp.
 */
#include "engine/ui/UiScale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

UiScale::UiScale(World& world) : WorldService(world) {
    if (const PreferenceStore* store = world.preferenceStore())
        factor_ = Clamp(store->GetFloat(kPreferenceKey, 1.0f));
}

void UiScale::Set(float factor) {
    factor_ = Clamp(factor);
    // The clamped factor is what gets saved, so Set(2) stores 1.5.
    if (PreferenceStore* store = world().preferenceStore())
        store->SetFloat(kPreferenceKey, factor_);
}

float UiScale::Clamp(float factor) {
    if (!std::isfinite(factor)) return 1.0f;  // a damaged store must not hide the UI
    return std::clamp(factor, kMin, kMax);
}

}  // namespace engine
