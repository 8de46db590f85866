#include "engine/prefs/PreferenceSalvage.h"

#include <sqlite3.h>

#include <cctype>
#include <memory>

namespace engine {

namespace {

constexpr const char* kForwards =
    "SELECT key, type, int_value, real_value, text_value FROM preferences ORDER BY key";
constexpr const char* kBackwards =
    "SELECT key, type, int_value, real_value, text_value FROM preferences ORDER BY key DESC";

// A URI so that the file is opened read-only without taking part in any locking protocol.
std::string ReadOnlyUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?mode=ro";
}

}  // namespace

PreferenceSalvage::Result PreferenceSalvage::Read(const std::filesystem::path& damagedFile) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(ReadOnlyUri(damagedFile).c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    Result result;
    if (rc != SQLITE_OK) {
        result.problem = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return result;
    }
    // Finds damaged cells as soon as their page is read instead of decoding nonsense.
    sqlite3_exec(raw, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    const PreferenceSalvage salvage(raw);
    salvage.Walk(kForwards, result);
    salvage.Walk(kBackwards, result);
    if (!result.values.empty()) result.problem.clear();
    return result;
}

void PreferenceSalvage::Walk(const char* sql, Result& result) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) {
        result.problem = sqlite3_errmsg(db_);
        return;
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) continue;
        std::optional<PreferenceValue> value = PreferenceDatabase::DecodeValue(raw);
        if (!value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        // The backward walk has met the forward one: everything further is already read.
        if (!result.values.emplace(std::move(name), std::move(*value)).second) return;
    }
    if (rc != SQLITE_DONE) result.problem = sqlite3_errmsg(db_);
}

}  // namespace engine
