#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs/PreferenceDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Reads what can still be read from a damaged preference store, opened read-only so the file
// stays exactly as it was found. The table is read in key order; where a page cannot be read,
// the walk seeks past it (probing for the first key after the damage) and carries on, so a bad
// page costs only the keys on it. Rows with a malformed type or value are left out.
class PreferenceSalvage {
  public:
    struct Result {
        PreferenceDatabase::Values values;
        std::string problem;  // why nothing at all could be read, when that is so
    };

    static Result Read(const std::filesystem::path& damagedFile);

  private:
    PreferenceSalvage(sqlite3* db, sqlite3_stmt* seek) : db_(db), seek_(seek) {}
    void WalkForwards(Result& result) const;
    void WalkBackwards(Result& result, const std::string* before) const;
    int ReadFrom(const std::string& probe, Result& result, std::string& firstKey,
                 std::string& lastKey) const;
    bool Readable(const std::string& probe) const;
    std::optional<std::string> FirstReadableAfter(const std::string& stuck) const;
    std::optional<std::string> Narrow(std::string unreadable, std::string readable) const;
    bool Keep(sqlite3_stmt* row, Result& result, std::string& key) const;

    sqlite3* db_;
    sqlite3_stmt* seek_;  // the rows from ?1 on, in key order
};

}  // namespace engine
