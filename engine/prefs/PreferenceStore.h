#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/PreferenceStoreLock.h"
#include "engine/prefs/PreferenceValue.h"

namespace engine {

// The persistent key -> int / float / string store. Every value lives in memory; writes are
// made durable by Save() as one SQLite transaction, so a crash never leaves a half-written
// save behind. Reads of a missing key, or of a key holding another type, return the default.
// Not thread-safe: used from the main loop.
class PreferenceStore {
  public:
    static constexpr int64_t kSaveIntervalMicros = 1'000'000;

    // Creates the file and its directories when missing. A damaged file is moved aside to
    // `<file>.damaged-<N>`, reported, and whatever can still be read from it is saved into a
    // new store (how many keys came back is logged). Throws PreferenceStoreError
    // when the store is owned by another process or object, or cannot be opened at all.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& dbFile);
    // Same behaviour without a file; Save() keeps nothing beyond the object's lifetime.
    static std::unique_ptr<PreferenceStore> InMemory();

    // Saves what is pending (the quit path), then closes and releases the store.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Erases the whole store, whoever wrote the keys, once saved.
    void DeleteAll();

    // Commits every change since the last successful save in one transaction. On failure the
    // changes stay in memory, still unsaved, for the next attempt; each distinct failure is
    // logged once.
    bool Save();
    bool HasUnsavedChanges() const;
    // Why the last save failed, while saving keeps failing; empty once a save has worked.
    const std::string& saveFailure() const { return lastReportedFailure_; }
    // Called once per frame with the real-time clock: saves when there is something to save
    // and a second has passed since the last attempt made here, so a crash costs at most that.
    void SaveIfDue(int64_t nowMicros);

    // Empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }

    // `failure` runs just before each COMMIT; returning an SQLite code other than SQLITE_OK
    // (e.g. SQLITE_FULL) makes that commit fail as if the disk had. Pass {} to stop.
    void SetCommitFailureForTesting(std::function<int()> failure);

  private:
    PreferenceStore(std::filesystem::path file, std::optional<PreferenceStoreLock> lock,
                    PreferenceDatabase::Opened opened);

    const PreferenceValue* Find(std::string_view key) const;
    void Set(std::string_view key, PreferenceValue value);
    std::string Name() const;
    void ReportSaveFailure(const std::string& reason);
    void TakeSalvage(const std::filesystem::path& damagedFile);

    std::filesystem::path file_;
    // Declared before the database so that it is released only after the database is closed.
    std::optional<PreferenceStoreLock> lock_;
    std::unique_ptr<PreferenceDatabase> database_;
    PreferenceDatabase::Values values_;
    PreferenceDatabase::Changes pending_;
    bool eraseAllPending_ = false;
    std::optional<int64_t> lastSaveAttemptMicros_;
    std::string lastReportedFailure_;
};

}  // namespace engine
