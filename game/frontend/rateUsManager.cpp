/*
 * Keeps one prompt object alive across scene loads and shows its panel on request, with the saved
 * rating status checked both at start and at each request.
 */
#include "game/frontend/rateUsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefKeys.h"

namespace {

bool HasRated() {
    return engine::Prefs::GetInt(PrefKeys::RateUsStatus, 0) != 0;
}

}  // namespace

void rateUsManager::Start() {
    if (HasRated()) return;
    // A later copy removes its own object; the check in OnDestroy then leaves the first copy's
    // instance pointer in place.
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}

void rateUsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void rateUsManager::activeRateUs() {
    if (HasRated()) return;
    if (rateUsObject) rateUsObject->SetActive(true);
    engine::Time::SetTimeScale(kPromptTimeScale);
}

HT_REFLECT(rateUsManager, engine::Component) {
    type.Field("rateUsObject", &rateUsManager::rateUsObject);
    type.Method("activeRateUs", &rateUsManager::activeRateUs);
}
