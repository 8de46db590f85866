/*
 * Checks the PrefsManager accessors against an in-memory store: their defaults, the exact key and
 * type they write, and which setters save at once. Two tables pair a raw key with its getter,
 * setter and default, and the default, round-trip and flush tests loop over them, so a new int or
 * float preference is covered by adding a row. The accessors are static and reach the store
 * through Prefs, so the fixture must install one before each test and remove it afterwards. Keys
 * built from an id, the game mode and the vehicle unlock have tests of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefsManager.h"

namespace {

using engine::Prefs;

// Each row names the raw key, so a misspelt key or a value stored with the wrong type (the
// store answers a read of another type with the default) fails the round trip.
struct IntPref {
    const char* key;
    int (*get)();
    void (*set)(int);
    // What the getter returns when the key is absent. It belongs to the getter and not to the key.
    int defaultValue;
};

struct FloatPref {
    const char* key;
    float (*get)();
    void (*set)(float);
    float defaultValue;
};

// Keys need not be unique: UNLOCKED_LEVEL appears twice, through two getter and setter pairs that
// default to 1 and 0. Tests that write through the table must allow for rows sharing a value.
const std::vector<IntPref> kIntPrefs = {
    {"COINSEARNED", &PrefsManager::GetCoinsValue, &PrefsManager::SetCoinsValue, 0},
    {"CURRENT_LEVEL", &PrefsManager::GetCurrentLevel, &PrefsManager::SetCurrentLevel, 0},
    {"UNLOCKED_LEVEL", &PrefsManager::GetLevelLocking, &PrefsManager::SetLevelLocking, 1},
    {"UNLOCKED_LEVEL", &PrefsManager::GetLockedLevel, &PrefsManager::SetLockedLevel, 0},
    {"UNLOCKLEVELSNOW", &PrefsManager::GetSnowLevelLocking, &PrefsManager::SetSnowLevelLocking, 1},
    {"UNLOCKLEVELDESERT", &PrefsManager::GetDesertLevelLocking,
     &PrefsManager::SetDesertLevelLocking, 1},
    {"selectMode", &PrefsManager::GetLevelMode, &PrefsManager::SetLevelMode, 1},
    {"SELECTEDPlayer", &PrefsManager::GetSelectedPlayerValue, &PrefsManager::SetSelectedPlayerValue,
     0},
    {"UnlockLastjeep", &PrefsManager::GetLastJeepUnlock, &PrefsManager::SetLastJeepUnlock, 0},
    {"SelectedCharacter", &PrefsManager::GetSelectedCharacter, &PrefsManager::SetSelectedCharacter,
     0},
    {"ComeFromSplash", &PrefsManager::GetComeFromSplash, &PrefsManager::SetComeFromSplash, 0},
    {"ComeForModeSelection", &PrefsManager::GetComeForModeSelection,
     &PrefsManager::SetComeForModeSelection, 0},
    {"LoadInt", &PrefsManager::GetInterInt, &PrefsManager::SetInterInt, 1},
    {"NosCount", &PrefsManager::GetNosCount, &PrefsManager::SetNosCount, 2},
    {"Quality", &PrefsManager::GetGameQuality, &PrefsManager::SetGameQuality, 2},
    {"Controls", &PrefsManager::GetControlls, &PrefsManager::SetControlls, 0},
    {"policy", &PrefsManager::GetPrivacyPolicy, &PrefsManager::SetPrivacyPolicy, 0},
    {"CurrentMission", &PrefsManager::GetCurrentMission, &PrefsManager::SetCurrentMission, 0},
    {"CURRENT_CarOnVideo", &PrefsManager::GetCurrentCarOnVideo, &PrefsManager::SetCurrentCarOnVideo,
     0},
    {"MobileCar", &PrefsManager::GetMobileCar, &PrefsManager::SetMobileCar, 0},
    {"CURRENT_PLAYER", &PrefsManager::GetPlayer, &PrefsManager::SetPlayer, 0},
    {"CURRENT_CarShadow", &PrefsManager::GetCurrentCarShadow, &PrefsManager::SetCurrentCarShadow,
     0},
    {"ComeForSelection", &PrefsManager::GetComeForSelection, &PrefsManager::SetComeForSelection, 0},
    {"FirstTimeGame", &PrefsManager::GetFirstTimeGame, &PrefsManager::SetFirstTimeGame, 0},
    {"ShowAds", &PrefsManager::GetAdValue, &PrefsManager::SetAdValue, 0},
    {"SELECTEDPlayerDirt", &PrefsManager::GetDirtSelectedPlayerValue,
     &PrefsManager::SetDirtSelectedPlayerValue, 0},
    {"Testdrive", &PrefsManager::GetTestDrive, &PrefsManager::SetTestDrive, 0},
};

// Separate from the int table because type is part of the contract: a preference moved between the
// tables would no longer read values stored under its old type.
const std::vector<FloatPref> kFloatPrefs = {
    {"slectionValue", &PrefsManager::GetMoveFromChracterSlection,
     &PrefsManager::SetMoveFromChracterSlection, 0.0f},
    {"sounds", &PrefsManager::GetSound, &PrefsManager::SetSound, 0.5f},
    {"Music", &PrefsManager::GetMusic, &PrefsManager::SetMusic, 100.0f},
    {"RateUs", &PrefsManager::GetRateUS, &PrefsManager::SetRateUs, 0.0f},
    {"FuelCapacity", &PrefsManager::GetFuel, &PrefsManager::SetFuel, 100.0f},
};

// Fallbacks that match no default and no value written here. Reading one back means the key is
// missing or holds another type, which a fallback of 0 could hide.
constexpr int kUnsetInt = -12345;
constexpr float kUnsetFloat = -12345.0f;

class PrefsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::SetCurrent(store_.get()); }
    // Runs before store_ is destroyed, so Prefs never keeps a pointer to a dead store.
    void TearDown() override { Prefs::SetCurrent(nullptr); }

    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
};

TEST_F(PrefsManagerTest, FreshStoreReadsTheDefaults) {
    for (const IntPref& pref : kIntPrefs) {
        EXPECT_EQ(pref.get(), pref.defaultValue) << pref.key;
    }
    for (const FloatPref& pref : kFloatPrefs) {
        EXPECT_EQ(pref.get(), pref.defaultValue) << pref.key;
    }
    EXPECT_EQ(PrefsManager::GetGameMode(), "Free");
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);
    EXPECT_EQ(PrefsManager::GetCharacter(4), 0);
}

TEST_F(PrefsManagerTest, IntSettersRoundTripUnderTheirKey) {
    for (const IntPref& pref : kIntPrefs) {
        // No row has 37 as its default, so a getter cannot pass by falling back.
        pref.set(37);
        EXPECT_EQ(Prefs::GetInt(pref.key, kUnsetInt), 37) << pref.key;
        EXPECT_EQ(pref.get(), 37) << pref.key;
        // Wiped after each row so that keys cannot vouch for one another. Otherwise the second
        // UNLOCKED_LEVEL row would find the 37 left by the first, and a setter that did nothing
        // would pass.
        Prefs::DeleteAll();
    }
}

TEST_F(PrefsManagerTest, FloatSettersRoundTripUnderTheirKey) {
    for (const FloatPref& pref : kFloatPrefs) {
        // 0.25 has an exact binary form, so comparing with plain equality is sound.
        pref.set(0.25f);
        EXPECT_EQ(Prefs::GetFloat(pref.key, kUnsetFloat), 0.25f) << pref.key;
        EXPECT_EQ(pref.get(), 0.25f) << pref.key;
        Prefs::DeleteAll();
    }
}

TEST_F(PrefsManagerTest, GameModeIsAStringUnderGameMode) {
    PrefsManager::SetGameMode("challange");
    EXPECT_EQ(Prefs::GetString("GameMode", "unset"), "challange");
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
}

// The comparison is exact: other capitals or a trailing space make it a different mode. The first
// check runs before anything is stored and so covers the default.
TEST_F(PrefsManagerTest, OnlyLowerCaseFreeIsFreeMode) {
    EXPECT_FALSE(PrefsManager::IsFreeMode()) << "the default \"Free\" is a level game";
    const std::vector<std::pair<const char*, bool>> cases = {
        {"free", true}, {"Free", false}, {"FREE", false}, {"challange", false}, {"free ", false}};
    for (const auto& [mode, isFree] : cases) {
        PrefsManager::SetGameMode(mode);
        EXPECT_EQ(PrefsManager::IsFreeMode(), isFree) << '"' << mode << '"';
    }
}

// The argument is a count, not a last index: 5 writes player1 to player4, leaves out player0, and
// records 4 as the last unlock.
TEST_F(PrefsManagerTest, UnlockAllVehiclesWritesEveryVehicleButTheFreeOne) {
    // Must exist before the call, or the message would go by uncaptured.
    engine::LogCapture log;
    PrefsManager::UnLockAllVehicle(5);

    EXPECT_FALSE(Prefs::HasKey("player0"));
    for (int n = 1; n <= 4; ++n) {
        const std::string key = "player" + std::to_string(n);
        EXPECT_EQ(Prefs::GetInt(key, kUnsetInt), 1) << key;
    }
    EXPECT_FALSE(Prefs::HasKey("player5"));
    EXPECT_EQ(Prefs::GetInt("UnlockLastjeep", kUnsetInt), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Call Unlock All vehicle"));
}

// With a count of 1 there is nothing to unlock, yet the last unlock is still written, as 0. The
// fallback of -12345 is what tells this stored 0 from a missing key.
TEST_F(PrefsManagerTest, UnlockAllOfOneVehicleWritesNoVehicleKey) {
    PrefsManager::UnLockAllVehicle(1);
    EXPECT_FALSE(Prefs::HasKey("player0"));
    EXPECT_FALSE(Prefs::HasKey("player1"));
    EXPECT_EQ(Prefs::GetInt("UnlockLastjeep", kUnsetInt), 0);
}

TEST_F(PrefsManagerTest, SetPlayerStateAlsoRecordsTheLastUnlock) {
    PrefsManager::SetPlayerState(3, 1);
    EXPECT_EQ(Prefs::GetInt("player3", kUnsetInt), 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 1);
    // This is the key SetLastJeepUnlock writes as well, so setting a vehicle's state replaces
    // whatever that setter stored.
    EXPECT_EQ(Prefs::GetInt("UnlockLastjeep", kUnsetInt), 3);
}

TEST_F(PrefsManagerTest, CharacterKeysUseTheId) {
    PrefsManager::SetCharacter(7, 1);
    EXPECT_EQ(Prefs::GetInt("Character_7", kUnsetInt), 1);
    EXPECT_EQ(PrefsManager::GetCharacter(7), 1);
    // Id 0 still reads its default, so writing one id leaves this other one alone.
    EXPECT_EQ(PrefsManager::GetCharacter(0), 0);
}

TEST_F(PrefsManagerTest, OnlyCharacterSettersFlush) {
    PrefsManager::SetSelectedCharacter(2);
    EXPECT_FALSE(store_->HasUnsavedChanges()) << "SetSelectedCharacter";
    // Leaves an unsaved change on purpose, so the next check shows that SetCharacter saves
    // everything pending and not merely that it left no change itself.
    PrefsManager::SetCoinsValue(10);
    PrefsManager::SetCharacter(4, 1);
    EXPECT_FALSE(store_->HasUnsavedChanges()) << "SetCharacter";

    // A fresh value each time: rewriting the value already there is no change to save.
    int value = 100;
    for (const IntPref& pref : kIntPrefs) {
        // Already checked above; since it saves by itself, the expectation of unsaved changes
        // below would fail for it.
        if (pref.set == &PrefsManager::SetSelectedCharacter) continue;
        pref.set(++value);
        EXPECT_TRUE(store_->HasUnsavedChanges()) << pref.key;
        // Clears the pending state, so that the next row's check depends on its own setter alone.
        ASSERT_TRUE(store_->Save());
    }
    for (const FloatPref& pref : kFloatPrefs) {
        pref.set(static_cast<float>(++value));
        EXPECT_TRUE(store_->HasUnsavedChanges()) << pref.key;
        ASSERT_TRUE(store_->Save());
    }
    PrefsManager::SetGameMode("free");
    PrefsManager::SetPlayerState(2, 1);
    PrefsManager::UnLockAllVehicle(3);
    // Had UnLockAllVehicle, the last of the three calls, ended with a save, nothing would be
    // pending here.
    EXPECT_TRUE(store_->HasUnsavedChanges());
}

}  // namespace
