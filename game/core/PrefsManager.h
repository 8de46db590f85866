#pragma once

#include <string>
#include <string_view>

#include "packages/vehicle/VehicleSaveKeys.h"

// Every persistent value of the game, one getter and one setter per key. The key names, their
// types and the defaults on read are the save format: changing any of them loses saved data.
// Holds no state; everything lives in the current engine preference store.
class PrefsManager {
  public:
    // --- key names ---
    static constexpr const char* coinsEarned = "COINSEARNED";
    static constexpr const char* CurrentLevel = "CURRENT_LEVEL";
    static constexpr const char* UnlockedLevel = "UNLOCKED_LEVEL";
    static constexpr const char* unlockLevelSnow = "UNLOCKLEVELSNOW";
    static constexpr const char* unlockLevelDesert = "UNLOCKLEVELDESERT";
    static constexpr const char* Modes = "selectMode";
    static constexpr const char* selectedPlayer = "SELECTEDPlayer";
    // Followed by the vehicle number in decimal: "player3".
    static constexpr const char* playerKeyPrefix = "player";
    static constexpr const char* UnlockLastjeep = "UnlockLastjeep";
    static constexpr const char* ComeFromSplash = "ComeFromSplash";
    static constexpr const char* ComeForModeSelection = "ComeForModeSelection";
    static constexpr const char* gameQuality = "Quality";
    static constexpr const char* controlls = VehicleSaveKeys::kControls;
    static constexpr const char* Sounds = "sounds";
    static constexpr const char* Music = "Music";
    static constexpr const char* RateUs = "RateUs";
    static constexpr const char* PrivacyPolicy = "policy";
    static constexpr const char* CurrentMission = "CurrentMission";
    static constexpr const char* CurrentCarOnVideo = "CURRENT_CarOnVideo";
    static constexpr const char* MobileCar = "MobileCar";
    static constexpr const char* CurrentPlayer = "CURRENT_PLAYER";
    static constexpr const char* FuelCapacity = "FuelCapacity";
    static constexpr const char* CurrentCarShadow = "CURRENT_CarShadow";
    static constexpr const char* ComeForSelection = "ComeForSelection";
    static constexpr const char* FirstTimeGame = "FirstTimeGame";
    static constexpr const char* ShowAds = "ShowAds";
    static constexpr const char* selectedPlayerDirt = "SELECTEDPlayerDirt";

    // Class-wide fields rather than constants; inline so that they are initialised before
    // any static of a file that includes this header.
    static inline std::string GameMode = "GameMode";
    static inline std::string TestDrivePlayer = "Testdrive";
    static inline std::string NosCount = VehicleSaveKeys::kNitroCharges;
    // Followed by the character's id (not its shop position): "Character_7".
    static inline std::string Character_ = "Character_";
    static inline std::string slectionValue = "slectionValue";
    static inline std::string SelectedCharacter = "SelectedCharacter";
    static inline std::string LoadInt = "LoadInt";

    // --- coins and levels ---
    static int GetCoinsValue();
    static void SetCoinsValue(int coinsValue);
    static int GetCurrentLevel();
    static void SetCurrentLevel(int level);
    // GetLevelLocking and GetLockedLevel read the same key with different defaults (1 and 0).
    static int GetLevelLocking();
    static void SetLevelLocking(int level);
    static int GetLockedLevel();
    static void SetLockedLevel(int level);
    static int GetSnowLevelLocking();
    static void SetSnowLevelLocking(int level);
    static int GetDesertLevelLocking();
    static void SetDesertLevelLocking(int level);
    static int GetLevelMode();
    static void SetLevelMode(int mode);

    // --- game mode ---
    static std::string GetGameMode();
    static void SetGameMode(std::string_view value);
    // Only "free", exactly, is free play; anything else (the default "Free" too) is a level game.
    static bool IsFreeMode();

    // --- vehicles ---
    static int GetSelectedPlayerValue();
    static void SetSelectedPlayerValue(int selectedPlayerVal);
    static int GetPlayerState(int playerNumber);
    // Also records playerNumber as the vehicle unlocked last.
    static void SetPlayerState(int playerNumber, int PlayerVal);
    // Unlocks vehicles 1 .. totalVehicle - 1; vehicle 0 is free and keeps no key.
    static void UnLockAllVehicle(int totalVehicle);
    static int GetLastJeepUnlock();
    static void SetLastJeepUnlock(int vehicleNumber);
    static int GetCurrentCarOnVideo();
    static void SetCurrentCarOnVideo(int currentPlayer);
    static int GetMobileCar();
    static void SetMobileCar(int currentPlayer);
    static int GetTestDrive();
    static void SetTestDrive(int selectedTestPlayerVal);
    static int GetDirtSelectedPlayerValue();
    static void SetDirtSelectedPlayerValue(int selectedPlayerVal);
    static int GetCurrentCarShadow();
    static void SetCurrentCarShadow(int currentShadow);
    static float GetFuel();
    static void SetFuel(float currentPlayer);
    static int GetNosCount();
    static void SetNosCount(int value);

    // --- characters (both setters flush: the shop must not lose a purchase) ---
    static int GetCharacter(int characterID);
    static void SetCharacter(int characterID, int value);
    static int GetSelectedCharacter();
    static void SetSelectedCharacter(int characterID);
    static int GetPlayer();
    static void SetPlayer(int currentPlayer);

    // --- scene flow ---
    // Where the main-menu scene opens: 0 main menu, 1 vehicle selection, 2 level selection.
    static float GetMoveFromChracterSlection();
    static void SetMoveFromChracterSlection(float AdValue);
    static int GetComeFromSplash();
    static void SetComeFromSplash(int currentPlayer);
    static int GetComeForModeSelection();
    static void SetComeForModeSelection(int PlayerVal);
    static int GetComeForSelection();
    static void SetComeForSelection(int PlayerVal);
    static int GetFirstTimeGame();
    static void SetFirstTimeGame(int value);
    static int GetCurrentMission();
    static void SetCurrentMission(int vale);

    // --- adverts ---
    // 5 while start-up's interstitial request is unanswered, 1 once a show was attempted.
    static int GetInterInt();
    static void SetInterInt(int quality);
    static int GetAdValue();
    static void SetAdValue(int AdValue);

    // --- settings ---
    static int GetGameQuality();
    static void SetGameQuality(int quality);
    static int GetControlls();
    static void SetControlls(int quality);
    // Sound and music are on while their value is not 0.
    static float GetSound();
    static void SetSound(float AdValue);
    static float GetMusic();
    static void SetMusic(float AdValue);
    static float GetRateUS();
    static void SetRateUs(float AdValue);
    static int GetPrivacyPolicy();
    static void SetPrivacyPolicy(int value);

  private:
    static std::string PlayerKey(int playerNumber);
    static std::string CharacterKey(int characterID);
};
