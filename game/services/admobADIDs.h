#pragma once

#include <string>

namespace ZVK_Mediation {

// One set of advert unit ids.
struct admobADIDs {
    std::string admobAppID;
    std::string banner1;
    std::string banner2;
    std::string interstitialID;
    std::string rewardedVideo;
    std::string bigBannerID;
    std::string rewardInterstitial;
    std::string appOpenID;
    std::string TarvoId;
    std::string Tarvo_Interstitial_ID = "Interstitial_Android";
    std::string Tarvo_RewardedVideo = "Rewarded_Android";

    // The game's own units on the network, and the network's test units.
    static admobADIDs Release();
    static admobADIDs Test();
};

}  // namespace ZVK_Mediation
