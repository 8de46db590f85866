/*
 * Exercises a typed key-value store held in memory: reads with defaults, deletion, the
 * unsaved-changes flag and saving, both forced and timed. Each test starts from its own empty
 * store, changes it through the setters, then looks at the getters and the flag, which a change
 * raises and a successful save lowers. Tests about saving install a callback that runs at the
 * commit and returns the SQLite result code it should end with.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<PreferenceStore> store_ = PreferenceStore::InMemory();
};

TEST_F(PreferenceStoreTest, MissingKeysAndKeysOfAnotherTypeReturnTheDefault) {
    store_->SetInt("int", 7);
    store_->SetFloat("float", 2.5f);
    store_->SetString("string", "text");

    EXPECT_EQ(store_->GetInt("int", -1), 7);
    EXPECT_EQ(store_->GetFloat("float", -1), 2.5f);
    EXPECT_EQ(store_->GetString("string", "default"), "text");

    // The default of -1 matches no converted value: a store that turned the float 2.5 into an int
    // would give 2 and fail here.
    for (const char* key : {"missing", "float", "string"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store_->GetInt(key, -1), -1);
    }
    for (const char* key : {"missing", "int", "string"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store_->GetFloat(key, -1.5f), -1.5f);
    }
    for (const char* key : {"missing", "int", "float"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store_->GetString(key, "default"), "default");
    }
    EXPECT_EQ(store_->GetInt("missing"), 0);
    EXPECT_EQ(store_->GetString("missing"), "");
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    store_->SetInt("key", 3);
    store_->SetString("key", "three");
    EXPECT_EQ(store_->GetInt("key", -1), -1);
    EXPECT_EQ(store_->GetString("key"), "three");
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllRemoveValues) {
    store_->SetInt("a", 1);
    store_->SetInt("b", 2);
    store_->DeleteKey("a");
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_TRUE(store_->HasKey("b"));
    store_->DeleteKey("never set");

    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("b"));
    // Nothing has been saved so far, so the flag covers the sets and the deletions together. Save
    // must clear it even with no key left.
    EXPECT_TRUE(store_->HasUnsavedChanges());
    EXPECT_TRUE(store_->Save());
    EXPECT_FALSE(store_->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, RewritingTheSameValueIsNotAChange) {
    store_->SetInt("score", 10);
    store_->SetFloat("volume", 0.0f);
    ASSERT_TRUE(store_->Save());

    store_->SetInt("score", 10);
    store_->SetFloat("volume", 0.0f);
    EXPECT_FALSE(store_->HasUnsavedChanges());

    // Same number, different bits: still a change.
    store_->SetFloat("volume", -0.0f);
    // In C++ 0.0f == -0.0f is true, so a store comparing floats with == would miss this write.
    EXPECT_TRUE(store_->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, SaveIfDueWaitsOneSecondAfterTheLastAttempt) {
    int commits = 0;
    store_->SetCommitFailureForTesting([&] {
        ++commits;
        return SQLITE_OK;
    });

    store_->SaveIfDue(5'000'000);
    EXPECT_EQ(commits, 0) << "nothing to save";

    store_->SetInt("a", 1);
    // The call above found nothing to save and so did not start the wait: the same timestamp still
    // commits.
    store_->SaveIfDue(5'000'000);
    EXPECT_EQ(commits, 1) << "the first attempt is due at once";
    EXPECT_FALSE(store_->HasUnsavedChanges());

    store_->SetInt("a", 2);
    // Only 999'999 microseconds after the attempt at 5'000'000, one short of a second. At
    // 6'000'000 the full second has passed, and the limit itself counts as due.
    store_->SaveIfDue(5'999'999);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(store_->HasUnsavedChanges());
    store_->SaveIfDue(6'000'000);
    EXPECT_EQ(commits, 2);
    EXPECT_FALSE(store_->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, FailedAttemptAlsoWaitsBeforeTheRetry) {
    int commits = 0;
    int result = SQLITE_FULL;
    store_->SetCommitFailureForTesting([&] {
        ++commits;
        return result;
    });
    LogCapture log;

    store_->SetInt("a", 1);
    store_->SaveIfDue(0);
    // The failed attempt at time 0 starts the wait too. Were 0 taken to mean "no attempt yet",
    // this call would commit and the count would be 2.
    store_->SaveIfDue(999'999);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(store_->HasUnsavedChanges());

    result = SQLITE_OK;
    store_->SaveIfDue(1'000'000);
    EXPECT_EQ(commits, 2);
    EXPECT_FALSE(store_->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, EachDistinctSaveFailureIsReportedOnce) {
    int result = SQLITE_FULL;
    store_->SetCommitFailureForTesting([&] { return result; });
    store_->SetInt("a", 1);
    LogCapture log;

    EXPECT_FALSE(store_->Save());
    EXPECT_FALSE(store_->Save());
    EXPECT_EQ(log.Count("database or disk is full"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save preferences"));

    result = SQLITE_IOERR;
    EXPECT_FALSE(store_->Save());
    EXPECT_EQ(log.Count("disk I/O error"), 1);
    // A failed save loses nothing: the value stays readable and the flag stays up for the next
    // try.
    EXPECT_EQ(store_->GetInt("a"), 1);
    EXPECT_TRUE(store_->HasUnsavedChanges());

    result = SQLITE_OK;
    EXPECT_TRUE(store_->Save());
    EXPECT_FALSE(store_->HasUnsavedChanges());
}

}  // namespace
}  // namespace engine
