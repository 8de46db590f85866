#pragma once

#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
}
namespace ZVK_Mediation {
class ZVK_AdsCall;
}

// What every screen does around adverts, in one place.
class AdvertConventions {
  public:
    // If an ads component exists: show its interstitial and record that a show was tried
    // (interstitial flag := 1).
    static void ShowInterstitial();
    // If an ads component exists and start-up's interstitial has been shown (flag is not 5):
    // ask for a fresh one.
    static void ReloadInterstitial();
    // The advert break: `panel` on, 1000 ms of real time, the interstitial, `panel` off.
    // Await it from a routine; a null panel is skipped.
    static engine::Routine AdvertBreak(engine::GameObject* panel);
    // What a screen does on opening: both small banners on, the medium banner off, and the
    // interstitial reload. Returns the ads component, or null (nothing done) without one.
    static ZVK_Mediation::ZVK_AdsCall* ShowScreenBanners();
};
