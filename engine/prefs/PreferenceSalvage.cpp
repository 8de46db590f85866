#include "engine/prefs/PreferenceSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr const char* kSeek =
    "SELECT key, type, int_value, real_value, text_value FROM preferences WHERE key >= ?1 "
    "ORDER BY key";
constexpr const char* kBackwards =
    "SELECT key, type, int_value, real_value, text_value FROM preferences ORDER BY key DESC";
constexpr const char* kBackwardsFrom =
    "SELECT key, type, int_value, real_value, text_value FROM preferences WHERE key < ?1 "
    "ORDER BY key DESC";
// Each damaged stretch costs one search; the cap only guards against a tree that loops.
constexpr int kMaxSkips = 1000;
constexpr int kNarrowingSteps = 48;

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Read-only, and without a write-ahead log beside it also immutable: SQLite would otherwise
// leave empty -wal and -shm files next to the damaged copy.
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
    std::filesystem::path log = file;
    log += "-wal";
    std::error_code error;
    return uri + (std::filesystem::exists(log, error) ? "?mode=ro" : "?mode=ro&immutable=1");
}

unsigned ByteAt(const std::string& text, size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
}

// A key half way between two keys in byte order, one byte finer than the longer of them.
std::string Between(const std::string& low, const std::string& high) {
    const size_t size = std::max(low.size(), high.size()) + 1;
    std::vector<unsigned> sum(size);
    unsigned carry = 0;
    for (size_t i = size; i-- > 0;) {
        const unsigned digit = ByteAt(low, i) + ByteAt(high, i) + carry;
        sum[i] = digit & 0xffu;
        carry = digit >> 8;
    }
    std::string middle(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        const unsigned digit = carry * 256 + sum[i];
        middle[i] = static_cast<char>(digit / 2);
        carry = digit % 2;
    }
    while (!middle.empty() && middle.back() == '\0') middle.pop_back();
    return middle;
}

// Ever larger jumps past `stuck`: past its last byte, then past shorter and shorter prefixes,
// then to every higher first byte.
std::vector<std::string> JumpsPast(const std::string& stuck) {
    std::vector<std::string> jumps;
    for (size_t i = stuck.size(); i-- > 0;) {
        const unsigned byte = ByteAt(stuck, i);
        if (byte < 0xff) jumps.push_back(stuck.substr(0, i) + static_cast<char>(byte + 1));
    }
    for (unsigned byte = ByteAt(stuck, 0) + 2; byte <= 0xff; ++byte)
        jumps.emplace_back(1, static_cast<char>(byte));
    return jumps;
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
    // cell_size_check finds damaged cells as soon as their page is read instead of decoding
    // nonsense; writable_schema (harmless on a read-only connection) lets a file that is
    // shorter than its header says be read at all.
    sqlite3_exec(raw, "PRAGMA cell_size_check = ON; PRAGMA writable_schema = ON", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* seek = nullptr;
    if (sqlite3_prepare_v2(raw, kSeek, -1, &seek, nullptr) != SQLITE_OK) {
        result.problem = sqlite3_errmsg(raw);
        return result;
    }
    StatementPtr seekOwner(seek, &sqlite3_finalize);
    const PreferenceSalvage salvage(raw, seek);
    salvage.WalkForwards(result);
    // The tail after the last damage the forward walk could not get past.
    salvage.WalkBackwards(result, nullptr);
    if (!result.values.empty()) result.problem.clear();
    return result;
}

void PreferenceSalvage::WalkForwards(Result& result) const {
    std::string probe;
    for (int skips = 0; skips < kMaxSkips; ++skips) {
        std::string firstKey;
        std::string lastKey = probe;
        const int rc = ReadFrom(probe, result, firstKey, lastKey);
        // The key that separates the damaged page from the next one is reached only backwards.
        if (skips > 0 && !firstKey.empty()) WalkBackwards(result, &firstKey);
        if (rc == SQLITE_DONE) return;
        std::optional<std::string> next = FirstReadableAfter(lastKey);
        if (!next) return;
        probe = std::move(*next);
    }
}

// From `before` (or the last key) down to the first damage or a key already read.
void PreferenceSalvage::WalkBackwards(Result& result, const std::string* before) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, before ? kBackwardsFrom : kBackwards, -1, &raw, nullptr) !=
        SQLITE_OK)
        return;
    StatementPtr statement(raw, &sqlite3_finalize);
    if (before)
        sqlite3_bind_text(raw, 1, before->data(), static_cast<int>(before->size()), SQLITE_STATIC);
    std::string key;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        if (!Keep(raw, result, key) && result.values.contains(key)) return;
    }
}

int PreferenceSalvage::ReadFrom(const std::string& probe, Result& result, std::string& firstKey,
                                std::string& lastKey) const {
    sqlite3_reset(seek_);
    sqlite3_bind_text(seek_, 1, probe.data(), static_cast<int>(probe.size()), SQLITE_TRANSIENT);
    int rc;
    std::string key;
    while ((rc = sqlite3_step(seek_)) == SQLITE_ROW) {
        Keep(seek_, result, key);
        if (key.empty()) continue;
        if (firstKey.empty()) firstKey = key;
        lastKey = key;
    }
    if (rc != SQLITE_DONE && result.problem.empty()) result.problem = sqlite3_errmsg(db_);
    return rc;
}

bool PreferenceSalvage::Readable(const std::string& probe) const {
    sqlite3_reset(seek_);
    sqlite3_bind_text(seek_, 1, probe.data(), static_cast<int>(probe.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(seek_);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

std::optional<std::string> PreferenceSalvage::FirstReadableAfter(const std::string& stuck) const {
    for (std::string& jump : JumpsPast(stuck)) {
        if (Readable(jump)) return Narrow(stuck, std::move(jump));
    }
    return std::nullopt;
}

// Closes in on where the damage ends, so few good keys are jumped over with it.
std::optional<std::string> PreferenceSalvage::Narrow(std::string unreadable,
                                                     std::string readable) const {
    for (int step = 0; step < kNarrowingSteps; ++step) {
        std::string middle = Between(unreadable, readable);
        if (middle <= unreadable || middle >= readable) break;
        (Readable(middle) ? readable : unreadable) = std::move(middle);
    }
    return readable;
}

// Decodes one row into `result`; false when it was malformed or its key already read.
bool PreferenceSalvage::Keep(sqlite3_stmt* row, Result& result, std::string& key) const {
    key.clear();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    key.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    std::optional<PreferenceValue> value = PreferenceDatabase::DecodeValue(row);
    return value && result.values.emplace(key, std::move(*value)).second;
}

}  // namespace engine
