#pragma once

// Keys that components read and write themselves, without PrefsManager. Kept here so every
// reader and writer spells them the same way; the case matters ("removeads" and "RemoveAds"
// are two different keys).
class PrefKeys {
  public:
    // float: the best drift score.
    static constexpr const char* SavedValue = "SavedValue";
    // int: 5 once the player has rated the game, 0 before.
    static constexpr const char* RateUsStatus = "RateUsStatus";
    // int: rewarded adverts watched towards store offer N; the key is this prefix + N.
    static constexpr const char* GetWatchVideo = "GetWatchVideo";
    // int: 1 hides the cross-promotion tiles. Does not turn adverts off.
    static constexpr const char* removeads = "removeads";
    // int: anything but 0 turns interstitials and banners off.
    static constexpr const char* RemoveAds = "RemoveAds";
    // float: records of the unlock grants; nothing reads them.
    static constexpr const char* UnlockAllLevels = "UnlockAllLevels";
    static constexpr const char* UnlockAllVehicles = "UnlockAllVehicles";
    static constexpr const char* unlockEconomyPackage = "unlockEconomyPackage";
    // string: the player's name.
    static constexpr const char* playerNameKey = "Enter Name...";
};
