#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/PreferenceValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of a preference store: one table, read whole on open, written in one
// transaction per commit. Knows nothing of locking or of what to do with a damaged file.
class PreferenceDatabase {
  public:
    using Values = std::map<std::string, PreferenceValue, std::less<>>;
    // A key mapped to nullopt is deleted.
    using Changes = std::map<std::string, std::optional<PreferenceValue>, std::less<>>;

    struct Opened {
        std::unique_ptr<PreferenceDatabase> database;  // null when the file is damaged
        Values values;
        std::string damage;  // why the file is unusable, when it is
    };

    struct CommitResult {
        bool ok = true;
        std::string message;
    };

    // Throws PreferenceStoreError for failures that are not the file's content (I/O,
    // permissions); a file whose content is unusable comes back with `damage` set instead.
    static Opened OpenFile(const std::filesystem::path& file);
    static Opened OpenInMemory();
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Applies `changes` (after emptying the table when `eraseAllFirst`) all or nothing.
    CommitResult Commit(bool eraseAllFirst, const Changes& changes);

    // Decodes a row whose columns 1 to 4 are type, int_value, real_value and text_value;
    // nullopt when the type is unknown or the value does not fit it.
    static std::optional<PreferenceValue> DecodeValue(sqlite3_stmt* row);

    // Called just before COMMIT; a result other than SQLITE_OK fails the commit with that code.
    void SetCommitFailureForTesting(std::function<int()> failure);

  private:
    PreferenceDatabase(sqlite3* db, std::string displayName);
    static Opened Open(const std::string& location, const std::string& displayName, bool onDisk);

    void Configure(bool onDisk, std::string& damage);
    void EnsureSchema(std::string& damage);
    void PrepareStatements();
    Values LoadValues() const;
    sqlite3_stmt* Prepare(const char* sql) const;
    int QueryInt(const char* sql) const;
    int Run(sqlite3_stmt* statement);
    int WriteChange(const std::string& key, const std::optional<PreferenceValue>& value);
    int CommitStep();
    CommitResult Failure(int code);

    sqlite3* db_;
    std::string displayName_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::function<int()> commitFailure_;
};

}  // namespace engine
