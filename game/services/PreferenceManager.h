#pragma once

// The ads-enabled switch: adverts are on while "RemoveAds" is 0.
class PreferenceManager {
  public:
    static bool GetAdsStatus();
    static void SetAdsStatus(int value);
};
