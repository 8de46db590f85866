/*
 * Builds the two sets of advert unit ids, release and test, from one list of suffixes so that they
 * differ only in their prefix.
 */
#include "game/services/admobADIDs.h"

namespace ZVK_Mediation {

namespace {

// With "test/" the app-open id becomes "test/app-open". The two Tarvo placement names are not set
// here and keep their defaults in both sets.
admobADIDs Units(const std::string& prefix) {
    admobADIDs ids;
    ids.admobAppID = prefix + "app";
    ids.banner1 = prefix + "banner-1";
    ids.banner2 = prefix + "banner-2";
    ids.interstitialID = prefix + "interstitial";
    ids.rewardedVideo = prefix + "rewarded";
    ids.bigBannerID = prefix + "medium-banner";
    ids.rewardInterstitial = prefix + "rewarded-interstitial";
    ids.appOpenID = prefix + "app-open";
    ids.TarvoId = prefix + "second-network";
    return ids;
}

}  // namespace

admobADIDs admobADIDs::Release() {
    return Units("houndtown/");
}

admobADIDs admobADIDs::Test() {
    return Units("test/");
}

}  // namespace ZVK_Mediation
