/*
 * Maps game values onto keys of the engine's preference store, with each getter supplying the
 * value that a missing key stands for. Nothing is cached, so a getter sees what the last setter
 * wrote. Setters store their argument as given, without range checks, so limits are up to the
 * caller. Unlocking vehicles also updates the last-unlocked record, and the two character setters
 * save at once, while the other setters leave saving to someone else.
 */
#include "game/core/PrefsManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

using engine::Prefs;

// --- coins and levels ---

int PrefsManager::GetCoinsValue() {
    return Prefs::GetInt(coinsEarned, 0);
}
void PrefsManager::SetCoinsValue(int coinsValue) {
    // Replaces the total and does not add to it: to give 50 coins to a player with 200, the caller
    // writes 250.
    Prefs::SetInt(coinsEarned, coinsValue);
}

int PrefsManager::GetCurrentLevel() {
    return Prefs::GetInt(CurrentLevel, 0);
}
void PrefsManager::SetCurrentLevel(int level) {
    Prefs::SetInt(CurrentLevel, level);
}

int PrefsManager::GetLevelLocking() {
    // A new save reads 1 here and 0 through GetLockedLevel; once either setter has run, both
    // return the same number.
    return Prefs::GetInt(UnlockedLevel, 1);
}
void PrefsManager::SetLevelLocking(int level) {
    // A smaller number overwrites a larger one, so a caller that must not lower the unlocked level
    // has to compare first.
    Prefs::SetInt(UnlockedLevel, level);
}
int PrefsManager::GetLockedLevel() {
    return Prefs::GetInt(UnlockedLevel, 0);
}
void PrefsManager::SetLockedLevel(int level) {
    Prefs::SetInt(UnlockedLevel, level);
}

int PrefsManager::GetSnowLevelLocking() {
    // Snow and desert each have their own key, so raising one leaves the other and UNLOCKED_LEVEL
    // alone.
    return Prefs::GetInt(unlockLevelSnow, 1);
}
void PrefsManager::SetSnowLevelLocking(int level) {
    Prefs::SetInt(unlockLevelSnow, level);
}
int PrefsManager::GetDesertLevelLocking() {
    return Prefs::GetInt(unlockLevelDesert, 1);
}
void PrefsManager::SetDesertLevelLocking(int level) {
    Prefs::SetInt(unlockLevelDesert, level);
}

int PrefsManager::GetLevelMode() {
    return Prefs::GetInt(Modes, 1);
}
void PrefsManager::SetLevelMode(int mode) {
    Prefs::SetInt(Modes, mode);
}

// --- game mode ---

std::string PrefsManager::GetGameMode() {
    return Prefs::GetString(GameMode, "Free");
}
void PrefsManager::SetGameMode(std::string_view value) {
    Prefs::SetString(GameMode, value);
}
bool PrefsManager::IsFreeMode() {
    // The comparison is case-sensitive and SetGameMode stores its text unchanged, so callers must
    // pass lower-case "free" to get free play.
    return GetGameMode() == "free";
}

// --- vehicles ---

std::string PrefsManager::PlayerKey(int playerNumber) {
    return playerKeyPrefix + std::to_string(playerNumber);
}

int PrefsManager::GetSelectedPlayerValue() {
    return Prefs::GetInt(selectedPlayer, 0);
}
void PrefsManager::SetSelectedPlayerValue(int selectedPlayerVal) {
    Prefs::SetInt(selectedPlayer, selectedPlayerVal);
}

int PrefsManager::GetPlayerState(int playerNumber) {
    // Vehicle 0 reads 0 even after UnLockAllVehicle, which writes no key for it, so callers must
    // treat it as owned themselves.
    return Prefs::GetInt(PlayerKey(playerNumber), 0);
}
void PrefsManager::SetPlayerState(int playerNumber, int PlayerVal) {
    Prefs::SetInt(PlayerKey(playerNumber), PlayerVal);
    // This happens for whatever PlayerVal is given, 0 included.
    SetLastJeepUnlock(playerNumber);
}

void PrefsManager::UnLockAllVehicle(int totalVehicle) {
    // A total of 4 writes player1, player2 and player3 and then records 3 as the last. Writing the
    // keys directly updates that record once instead of for each vehicle.
    for (int n = 1; n < totalVehicle; ++n) Prefs::SetInt(PlayerKey(n), 1);
    SetLastJeepUnlock(totalVehicle - 1);
    engine::Log::Info("Call Unlock All vehicle");
}

int PrefsManager::GetLastJeepUnlock() {
    // The default is also a valid vehicle number, so a result of 0 does not tell vehicle 0 from no
    // record.
    return Prefs::GetInt(UnlockLastjeep, 0);
}
void PrefsManager::SetLastJeepUnlock(int vehicleNumber) {
    Prefs::SetInt(UnlockLastjeep, vehicleNumber);
}

int PrefsManager::GetCurrentCarOnVideo() {
    return Prefs::GetInt(CurrentCarOnVideo, 0);
}
void PrefsManager::SetCurrentCarOnVideo(int currentPlayer) {
    Prefs::SetInt(CurrentCarOnVideo, currentPlayer);
}

int PrefsManager::GetMobileCar() {
    return Prefs::GetInt(MobileCar, 0);
}
void PrefsManager::SetMobileCar(int currentPlayer) {
    Prefs::SetInt(MobileCar, currentPlayer);
}

int PrefsManager::GetTestDrive() {
    return Prefs::GetInt(TestDrivePlayer, 0);
}
void PrefsManager::SetTestDrive(int selectedTestPlayerVal) {
    Prefs::SetInt(TestDrivePlayer, selectedTestPlayerVal);
}

int PrefsManager::GetDirtSelectedPlayerValue() {
    // Kept apart from selectedPlayer, so choosing a vehicle under one key does not change the
    // other.
    return Prefs::GetInt(selectedPlayerDirt, 0);
}
void PrefsManager::SetDirtSelectedPlayerValue(int selectedPlayerVal) {
    Prefs::SetInt(selectedPlayerDirt, selectedPlayerVal);
}

int PrefsManager::GetCurrentCarShadow() {
    return Prefs::GetInt(CurrentCarShadow, 0);
}
void PrefsManager::SetCurrentCarShadow(int currentShadow) {
    Prefs::SetInt(CurrentCarShadow, currentShadow);
}

float PrefsManager::GetFuel() {
    // A save without the key starts with 100; a stored 0 is returned as 0 and not replaced by the
    // default.
    return Prefs::GetFloat(FuelCapacity, 100.0f);
}
void PrefsManager::SetFuel(float currentPlayer) {
    Prefs::SetFloat(FuelCapacity, currentPlayer);
}

int PrefsManager::GetNosCount() {
    // The key text comes from VehicleSaveKeys, so code using that constant shares this count, and
    // a new save starts with 2.
    return Prefs::GetInt(NosCount, 2);
}
void PrefsManager::SetNosCount(int value) {
    Prefs::SetInt(NosCount, value);
}

// --- characters ---

std::string PrefsManager::CharacterKey(int characterID) {
    // Character_ is a variable, not a constant, so assigning to it would redirect later reads and
    // writes of every character.
    return Character_ + std::to_string(characterID);
}

int PrefsManager::GetCharacter(int characterID) {
    return Prefs::GetInt(CharacterKey(characterID), 0);
}
void PrefsManager::SetCharacter(int characterID, int value) {
    Prefs::SetInt(CharacterKey(characterID), value);
    // Writes the store out right away, so a character just bought survives if the game is killed
    // soon after.
    Prefs::Save();
}

int PrefsManager::GetSelectedCharacter() {
    return Prefs::GetInt(SelectedCharacter, 0);
}
void PrefsManager::SetSelectedCharacter(int characterID) {
    Prefs::SetInt(SelectedCharacter, characterID);
    Prefs::Save();
}

int PrefsManager::GetPlayer() {
    // Separate from SelectedCharacter and selectedPlayer; setting one of the three leaves the
    // others as they were.
    return Prefs::GetInt(CurrentPlayer, 0);
}
void PrefsManager::SetPlayer(int currentPlayer) {
    Prefs::SetInt(CurrentPlayer, currentPlayer);
}

// --- scene flow ---

float PrefsManager::GetMoveFromChracterSlection() {
    // Whole numbers kept as a float. Both accessors must stay float, because the type is part of
    // the save format.
    return Prefs::GetFloat(slectionValue, 0.0f);
}
void PrefsManager::SetMoveFromChracterSlection(float AdValue) {
    Prefs::SetFloat(slectionValue, AdValue);
}

int PrefsManager::GetComeFromSplash() {
    return Prefs::GetInt(ComeFromSplash, 0);
}
void PrefsManager::SetComeFromSplash(int currentPlayer) {
    Prefs::SetInt(ComeFromSplash, currentPlayer);
}

int PrefsManager::GetComeForModeSelection() {
    return Prefs::GetInt(ComeForModeSelection, 0);
}
void PrefsManager::SetComeForModeSelection(int PlayerVal) {
    Prefs::SetInt(ComeForModeSelection, PlayerVal);
}

int PrefsManager::GetComeForSelection() {
    return Prefs::GetInt(ComeForSelection, 0);
}
void PrefsManager::SetComeForSelection(int PlayerVal) {
    Prefs::SetInt(ComeForSelection, PlayerVal);
}

int PrefsManager::GetFirstTimeGame() {
    return Prefs::GetInt(FirstTimeGame, 0);
}
void PrefsManager::SetFirstTimeGame(int value) {
    Prefs::SetInt(FirstTimeGame, value);
}

int PrefsManager::GetCurrentMission() {
    return Prefs::GetInt(CurrentMission, 0);
}
void PrefsManager::SetCurrentMission(int vale) {
    Prefs::SetInt(CurrentMission, vale);
}

// --- adverts ---

int PrefsManager::GetInterInt() {
    // The default equals the value used after an attempted show, so a new save does not look as if
    // a request were pending.
    return Prefs::GetInt(LoadInt, 1);
}
void PrefsManager::SetInterInt(int quality) {
    Prefs::SetInt(LoadInt, quality);
}

int PrefsManager::GetAdValue() {
    return Prefs::GetInt(ShowAds, 0);
}
void PrefsManager::SetAdValue(int AdValue) {
    Prefs::SetInt(ShowAds, AdValue);
}

// --- settings ---

int PrefsManager::GetGameQuality() {
    return Prefs::GetInt(gameQuality, 2);
}
void PrefsManager::SetGameQuality(int quality) {
    Prefs::SetInt(gameQuality, quality);
}

int PrefsManager::GetControlls() {
    // Shares its key with the vehicle package through VehicleSaveKeys::kControls, so a change made
    // on either side is seen by the other.
    return Prefs::GetInt(controlls, 0);
}
void PrefsManager::SetControlls(int quality) {
    Prefs::SetInt(controlls, quality);
}

float PrefsManager::GetSound() {
    return Prefs::GetFloat(Sounds, 0.5f);
}
void PrefsManager::SetSound(float AdValue) {
    Prefs::SetFloat(Sounds, AdValue);
}

float PrefsManager::GetMusic() {
    // The default here is 100 and the one for sound is 0.5; both differ from 0, so a new save
    // starts with both on.
    return Prefs::GetFloat(Music, 100.0f);
}
void PrefsManager::SetMusic(float AdValue) {
    Prefs::SetFloat(Music, AdValue);
}

float PrefsManager::GetRateUS() {
    // Not the same as PrefKeys::RateUsStatus, which is an int under another key; writing one does
    // not update the other.
    return Prefs::GetFloat(RateUs, 0.0f);
}
void PrefsManager::SetRateUs(float AdValue) {
    Prefs::SetFloat(RateUs, AdValue);
}

int PrefsManager::GetPrivacyPolicy() {
    return Prefs::GetInt(PrivacyPolicy, 0);
}
void PrefsManager::SetPrivacyPolicy(int value) {
    Prefs::SetInt(PrivacyPolicy, value);
}
