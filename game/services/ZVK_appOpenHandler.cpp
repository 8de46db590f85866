/*
 * Keeps one app-open advert loaded and shows it when the application returns to the foreground.
 * Loading is asynchronous: the arriving advert is stored, given its expiry time and wired to its
 * callbacks, and closing it starts the next load. Network callbacks that touch members hand that
 * work to a poster from Deferrer, while those that only log run directly. The ads status in the
 * preferences gates both loading and showing.
 */
#include "game/services/ZVK_appOpenHandler.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/services/MainLoopPoster.h"
#include "game/services/PreferenceManager.h"
#include "game/services/ZVK_AdsCall.h"
#include "packages/adnetwork/AdError.h"
#include "packages/adnetwork/FullScreenAd.h"

using adnet::AdError;
using adnet::FullScreenAd;

ZVK_appOpenHandler::ZVK_appOpenHandler() = default;
ZVK_appOpenHandler::~ZVK_appOpenHandler() = default;

void ZVK_appOpenHandler::Awake() {
    Instance = this;
}

void ZVK_appOpenHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Drops this component's hold on the token that Deferrer gives to its posters. The token
    // stands for the component's lifetime, because posted work captures a raw `this`.
    alive_.reset();
}

MainLoopPoster ZVK_appOpenHandler::Deferrer() {
    return MainLoopPoster(world().executor(), alive_);
}

void ZVK_appOpenHandler::LoadAppOpenAd() {
    if (!PreferenceManager::GetAdsStatus()) return;
    // The old advert goes before the request starts, so two are never held. Until the new one
    // arrives, or if its load fails, IsAdAvailable returns false.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    engine::Log::Info("Loading the app open ad.");
    FullScreenAd::Load(
        adnet::AdFormat::AppOpen, _adUnitId, adnet::AdRequest{},
        [this, post = Deferrer()](std::shared_ptr<FullScreenAd> loaded,
                                  std::optional<AdError> error) {
            if (error || !loaded) {
                engine::Log::Error("app open ad failed to load an ad with error : " +
                                   (error ? error->ToString() : std::string("no advert")));
                return;
            }
            engine::Log::Info("App open ad loaded with response : " + loaded->GetResponseInfo());
            post([this, loaded] {
                // The four hours count from this step, not from the request: 4 * 3600 * 1000000 =
                // 14,400,000,000 microseconds, too large for 32 bits. IsAdAvailable compares
                // strictly, so the advert is already expired at exactly this time.
                _expireTime = world().clock().NowMicros() + kHoldMicros;
                appOpenAd = loaded;
                Bind(*loaded);
            });
        });
}

bool ZVK_appOpenHandler::IsAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && world().clock().NowMicros() < _expireTime;
}

void ZVK_appOpenHandler::ShowAppOpenAd() {
    if (!PreferenceManager::GetAdsStatus()) return;
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        engine::Log::Error("App open ad is not ready yet.");
        return;
    }
    if (handler) {
        handler->hideBanner1();
        handler->hideBanner2();
    }
    engine::Log::Info("Showing app open ad.");
    appOpenAd->Show();
}

void ZVK_appOpenHandler::OnApplicationPause(bool paused) {
    if (paused) return;
    // Read and clear the flag before deciding, so one departure caused by the game suppresses one
    // return and no more. The pause itself changes nothing.
    const bool sentAway = AdShowing;
    AdShowing = false;
    if (!sentAway && IsAdAvailable()) ShowAppOpenAd();
}

void ZVK_appOpenHandler::Bind(FullScreenAd& advert) {
    advert.OnAdPaid = [](adnet::AdValue value) {
        engine::Log::Info("App open ad paid " + std::to_string(value.valueMicros) + " " +
                          value.currencyCode + ".");
    };
    advert.OnAdImpressionRecorded = [] {
        engine::Log::Info("App open ad recorded an impression.");
    };
    advert.OnAdClicked = [] { engine::Log::Info("App open ad was clicked."); };
    advert.OnAdFullScreenContentOpened = [] {
        engine::Log::Info("App open ad full screen content opened.");
    };
    advert.OnAdFullScreenContentClosed = [this, post = Deferrer()] {
        // LoadAppOpenAd destroys the advert whose callback is running here, so the reload is
        // posted rather than called in place. The banners that ShowAppOpenAd hid come back in the
        // same step.
        post([this] {
            LoadAppOpenAd();
            if (handler) {
                handler->showBanner1();
                handler->showBanner2();
            }
        });
        engine::Log::Info("App open ad full screen content closed.");
    };
    advert.OnAdFullScreenContentFailed = [this, post = Deferrer()](AdError error) {
        engine::Log::Error("App open ad failed to open full screen content with error : " +
                           error.ToString());
        post([this] { LoadAppOpenAd(); });
    };
}

HT_REFLECT(ZVK_appOpenHandler, engine::Component) {
    type.Field("_adUnitId", &ZVK_appOpenHandler::_adUnitId);
    type.Field("handler", &ZVK_appOpenHandler::handler);
    type.Field("AdShowing", &ZVK_appOpenHandler::AdShowing);
    type.Method("LoadAppOpenAd", &ZVK_appOpenHandler::LoadAppOpenAd);
    type.Method("ShowAppOpenAd", &ZVK_appOpenHandler::ShowAppOpenAd);
}
