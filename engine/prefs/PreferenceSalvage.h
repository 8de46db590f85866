#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceDatabase.h"

struct sqlite3;

namespace engine {

// Reads what can still be read from a damaged preference store, opened read-only so the file
// stays exactly as it was found. The table is walked from its first key forwards and from its
// last key backwards, each walk stopping at the first unreadable page, so one bad page costs
// only the keys on it. Rows with a malformed type or value are left out.
class PreferenceSalvage {
  public:
    struct Result {
        PreferenceDatabase::Values values;
        std::string problem;  // why nothing at all could be read, when that is so
    };

    static Result Read(const std::filesystem::path& damagedFile);

  private:
    explicit PreferenceSalvage(sqlite3* db) : db_(db) {}
    void Walk(const char* sql, Result& result) const;

    sqlite3* db_;
};

}  // namespace engine
