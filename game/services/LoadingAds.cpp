/*
 * Times a loading panel with chained Invoke calls: 0.2 s after enabling the interstitial is asked
 * for, 0.1 s later Notify runs. With IsTimeScaled the panel closes just before Notify, otherwise
 * another 0.1 s later, 0.4 s in all. The names given to Invoke are those registered below.
 */
#include "game/services/LoadingAds.h"

#include "engine/reflection/Reflect.h"
#include "game/services/ZVK_AdsCall.h"

namespace ZVK_Mediation {

void LoadingAds::OnEnable() {
    Invoke("ShowInt", 0.2f);
}

void LoadingAds::ShowInt() {
    if (handler) handler->showInterstitialAD();
    Invoke("ShowNextScreen", 0.1f);
}

void LoadingAds::ShowNextScreen() {
    if (IsTimeScaled)
        gameObject().SetActive(false);
    else
        Invoke("DisableLoading", 0.1f);
    if (Notify) Notify();  // kept for the next loading panel too
}

void LoadingAds::DisableLoading() {
    gameObject().SetActive(false);
}

HT_REFLECT(LoadingAds, engine::Component) {
    type.Field("handler", &LoadingAds::handler);
    type.Field("IsTimeScaled", &LoadingAds::IsTimeScaled);
    type.Method("ShowInt", &LoadingAds::ShowInt);
    type.Method("ShowNextScreen", &LoadingAds::ShowNextScreen);
    type.Method("DisableLoading", &LoadingAds::DisableLoading);
}

}  // namespace ZVK_Mediation
