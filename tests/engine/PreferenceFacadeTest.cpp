/*
 * Checks the static Prefs calls against an in-memory store and against no store at all. Prefs
 * works on a process-wide current store that SetCurrent takes as a raw pointer, so a test keeps
 * its own store alive, and the fixture clears the pointer before and after each test. Values
 * written on one side are read on the other to show that both reach the same data.
 */
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

class PreferenceFacadeTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::SetCurrent(nullptr); }
    void TearDown() override { Prefs::SetCurrent(nullptr); }
};

TEST_F(PreferenceFacadeTest, ForwardsToTheCurrentStore) {
    auto store = PreferenceStore::InMemory();
    Prefs::SetCurrent(store.get());

    Prefs::SetInt("level", 3);
    Prefs::SetFloat("volume", 0.75f);
    Prefs::SetString("name", "Rex");
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("name"), "Rex");
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);

    Prefs::DeleteKey("level");
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    Prefs::DeleteAll();
    EXPECT_FALSE(store->HasKey("name"));
}

TEST_F(PreferenceFacadeTest, WithoutAStoreReadsDefaultDropsWritesAndReportsOnce) {
    LogCapture log;
    Prefs::SetInt("level", 3);
    EXPECT_EQ(Prefs::GetInt("level", 1), 1);
    EXPECT_EQ(Prefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("name", "nobody"), "nobody");
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_FALSE(Prefs::Save());
    // Six calls above ran without a store, yet the message may appear just once.
    EXPECT_EQ(log.Count("no preference store is open"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no preference store is open"));
}

TEST_F(PreferenceFacadeTest, DestroyedStoreStopsBeingCurrent) {
    auto store = PreferenceStore::InMemory();
    Prefs::SetCurrent(store.get());
    // Nobody calls SetCurrent(nullptr) here, so destroying the store has to clear the pointer
    // itself.
    store.reset();
    EXPECT_EQ(Prefs::Current(), nullptr);
    EXPECT_EQ(Prefs::GetInt("level", 4), 4);
}

}  // namespace
}  // namespace engine
