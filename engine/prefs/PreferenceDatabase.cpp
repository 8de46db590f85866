/*
 * Stores preferences as typed rows in one SQLite table and loads them as a map. Opening checks the
 * file, creates or verifies the table, prepares the statements kept for later writes, then reads
 * the rows; a file found damaged on the way gives a reason instead of a database. Commit reuses
 * those statements inside one transaction. The opening steps throw SqliteFailure, while the write
 * path passes SQLite result codes back to Commit, which reports them as a message.
 */
#include "engine/prefs/PreferenceDatabase.h"

#include <sqlite3.h>

#include <bit>
#include <limits>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStoreError.h"

namespace engine {

namespace {

constexpr int kSchemaVersion = 1;

// Table and version are set in one transaction, so no file is left with one but not the other. The
// names and order of the columns must match kColumns, and the version kSchemaVersion, or
// EnsureSchema will refuse the store on its next opening.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE preferences ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  int_value INTEGER,"
    "  real_value REAL,"
    "  text_value TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

const std::vector<std::string> kColumns = {"key", "type", "int_value", "real_value", "text_value"};

constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, int_value, real_value, text_value) "
    "VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
    "real_value = excluded.real_value, text_value = excluded.text_value";

// Raised inside this file only; Open() sorts failures into damage and hard errors.
struct SqliteFailure {
    int code;
    std::string message;
};

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

bool IsDamage(int code) {
    // The low byte of an extended code is the primary one: 779 (SQLITE_CORRUPT_INDEX) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw SqliteFailure{rc, sqlite3_errmsg(db)};
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    // The byte count, asked for after the text so that it fits the same encoding, keeps text with
    // embedded zero bytes whole.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::optional<PreferenceValue> DecodeInt(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    // A number such as 3000000000 is refused rather than cut to 32 bits.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return PreferenceValue(static_cast<int32_t>(value));
}

// real_value is for people reading the file; int_value holds the bits, because SQLite keeps
// neither the sign of -0.0 (stored as integer 0) nor NaN (stored as NULL).
std::optional<PreferenceValue> DecodeFloat(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
        const auto bits = static_cast<uint32_t>(sqlite3_column_int64(row, 2));
        return PreferenceValue(std::bit_cast<float>(bits));
    }
    if (sqlite3_column_type(row, 3) == SQLITE_NULL) return std::nullopt;
    return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 3)));
}

std::optional<PreferenceValue> DecodeString(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 4) == SQLITE_NULL) return std::nullopt;
    return PreferenceValue(ColumnText(row, 4));
}

// The numbers are the variant indexes that WriteChange stores, so reordering the alternatives of
// PreferenceValue would misread existing files.
std::optional<PreferenceValue> DecodeRow(sqlite3_stmt* row) {
    switch (sqlite3_column_int(row, 1)) {
        case 0:
            return DecodeInt(row);
        case 1:
            return DecodeFloat(row);
        case 2:
            return DecodeString(row);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<PreferenceValue> PreferenceDatabase::DecodeValue(sqlite3_stmt* row) {
    return DecodeRow(row);
}

PreferenceDatabase::PreferenceDatabase(sqlite3* db, std::string displayName)
    : db_(db), displayName_(std::move(displayName)) {}

// Statements go first: sqlite3_close refuses a connection that still has any. Those never prepared
// are null, which sqlite3_finalize ignores.
PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_})
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

PreferenceDatabase::Opened PreferenceDatabase::OpenFile(const std::filesystem::path& file) {
    return Open(file.string(), file.string(), true);
}

PreferenceDatabase::Opened PreferenceDatabase::OpenInMemory() {
    return Open(":memory:", "(in memory)", false);
}

PreferenceDatabase::Opened PreferenceDatabase::Open(const std::string& location,
                                                    const std::string& displayName, bool onDisk) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and must be closed;
        // it is null when memory ran out.
        const std::string message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close(raw);
        throw PreferenceStoreError("cannot open preference store " + displayName + ": " + message);
    }
    // Owned from here on, so each early return or exception below closes the connection.
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(raw, displayName));
    try {
        std::string damage;
        database->Configure(onDisk, damage);
        if (!damage.empty()) return {nullptr, {}, damage};
        database->PrepareStatements();
        Values values = database->LoadValues();
        return {std::move(database), std::move(values), {}};
    } catch (const SqliteFailure& failure) {
        // A file that is no database may show itself only at the first read, as an exception from
        // Configure; it counts as damage like a failed check.
        if (IsDamage(failure.code)) return {nullptr, {}, failure.message};
        throw PreferenceStoreError("cannot open preference store " + displayName + ": " +
                                   failure.message);
    }
}

void PreferenceDatabase::Configure(bool onDisk, std::string& damage) {
    // SQLite may fall back to read-only when the file cannot be written. This code is not damage,
    // so Open throws.
    if (sqlite3_db_readonly(db_, "main") == 1)
        throw SqliteFailure{SQLITE_READONLY, "the file is read-only"};
    // Check before anything writes, so that a damaged file is set aside as it was found.
    if (onDisk) {
        StatementPtr check(Prepare("PRAGMA quick_check(1)"), &sqlite3_finalize);
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) throw SqliteFailure{rc, sqlite3_errmsg(db_)};
        const std::string result = ColumnText(check.get(), 0);
        if (result != "ok") {
            damage = "integrity check failed: " + result;
            return;
        }
    }
    // The schema comes before WAL mode, because that mode is recorded in the file: a database that
    // turns out not to be a store is left unchanged.
    EnsureSchema(damage);
    if (!damage.empty() || !onDisk) return;
    Check(db_, sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr));
    Check(db_, sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr));
}

void PreferenceDatabase::EnsureSchema(std::string& damage) {
    // No schema entries means a new or empty database, which becomes a store; one with other
    // contents is never given the table.
    if (QueryInt("SELECT count(*) FROM sqlite_schema") == 0) {
        Check(db_, sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr));
        return;
    }
    const int version = QueryInt("PRAGMA user_version");
    std::vector<std::string> columns;
    StatementPtr info(Prepare("SELECT name FROM pragma_table_info('preferences') ORDER BY cid"),
                      &sqlite3_finalize);
    while (sqlite3_step(info.get()) == SQLITE_ROW) columns.push_back(ColumnText(info.get(), 0));
    // A missing table yields no columns, so it fails here too, reported as 0 preference columns.
    if (version != kSchemaVersion || columns != kColumns) {
        damage = "it is a database but not a preference store (schema version " +
                 std::to_string(version) + ", " + std::to_string(columns.size()) +
                 " preference columns)";
    }
}

int PreferenceDatabase::QueryInt(const char* sql) const {
    StatementPtr query(Prepare(sql), &sqlite3_finalize);
    const int rc = sqlite3_step(query.get());
    if (rc != SQLITE_ROW) throw SqliteFailure{rc, sqlite3_errmsg(db_)};
    return sqlite3_column_int(query.get(), 0);
}

void PreferenceDatabase::PrepareStatements() {
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
    upsert_ = Prepare(kUpsert);
    deleteOne_ = Prepare("DELETE FROM preferences WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM preferences");
}

sqlite3_stmt* PreferenceDatabase::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    Check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    return statement;
}

PreferenceDatabase::Values PreferenceDatabase::LoadValues() const {
    StatementPtr select(
        Prepare("SELECT key, type, int_value, real_value, text_value FROM preferences"),
        &sqlite3_finalize);
    Values values;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        std::optional<PreferenceValue> value = DecodeRow(select.get());
        // One bad row costs only its own key. The row stays in the table until a commit replaces
        // or deletes it.
        if (!value) {
            Log::Warning("preference store " + displayName_ + ": ignoring key '" + key +
                         "', its stored value is unreadable (type " +
                         std::to_string(sqlite3_column_int(select.get(), 1)) + ")");
            continue;
        }
        values.emplace(std::move(key), std::move(*value));
    }
    // Any end but SQLITE_DONE means rows may have been missed, and a partial map must not pass for
    // the whole store.
    if (rc != SQLITE_DONE) throw SqliteFailure{rc, sqlite3_errmsg(db_)};
    return values;
}

int PreferenceDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int PreferenceDatabase::WriteChange(const std::string& key,
                                    const std::optional<PreferenceValue>& value) {
    sqlite3_stmt* statement = value ? upsert_ : deleteOne_;
    // Bindings outlive a reset. Without this, an int written after a string would carry the
    // earlier text into text_value.
    sqlite3_clear_bindings(statement);
    // SQLITE_STATIC makes no copy, so key and value must stay alive and unchanged until Run
    // returns.
    int rc =
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
        if (const int32_t* i = std::get_if<int32_t>(&*value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            // Bound as 64 bits to keep the pattern positive: 1.0f gives 1065353216, and -0.0f
            // gives 2147483648, too large for an int.
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(*f));
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement, 4, *f);
        } else {
            const std::string& text = std::get<std::string>(*value);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text(statement, 5, text.data(), static_cast<int>(text.size()),
                                       SQLITE_STATIC);
        }
    }
    return rc == SQLITE_OK ? Run(statement) : rc;
}

int PreferenceDatabase::CommitStep() {
    // The hook fires with every change already written but uncommitted, so an injected failure
    // exercises a real rollback.
    if (commitFailure_) {
        const int injected = commitFailure_();
        if (injected != SQLITE_OK) return injected;
    }
    return Run(commit_);
}

// BEGIN IMMEDIATE takes the write lock up front, so a competing writer shows up before any change
// is made. The first failing step stops the rest, and Failure undoes what went before.
PreferenceDatabase::CommitResult PreferenceDatabase::Commit(bool eraseAllFirst,
                                                            const Changes& changes) {
    int rc = Run(begin_);
    if (rc != SQLITE_OK) return Failure(rc);
    // Emptying comes first, so the changes survive it: erasing all with one new key leaves just
    // that key.
    if (eraseAllFirst) rc = Run(deleteAll_);
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it)
        rc = WriteChange(it->first, it->second);
    if (rc == SQLITE_OK) rc = CommitStep();
    if (rc != SQLITE_OK) return Failure(rc);
    return {};
}

// Copies the message before rolling back, since the rollback replaces SQLite's own. A transaction
// left open would make the next BEGIN fail; autocommit is on when none is open, as when BEGIN
// itself failed.
PreferenceDatabase::CommitResult PreferenceDatabase::Failure(int code) {
    // An injected code has no matching SQLite message; the generic text for the code then.
    std::string message =
        sqlite3_extended_errcode(db_) == code ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // SQLite may already have rolled back (disk full, I/O error); otherwise undo it all here.
    if (sqlite3_get_autocommit(db_) == 0) Run(rollback_);
    return {false, std::move(message)};
}

// An empty function turns the injection off again.
void PreferenceDatabase::SetCommitFailureForTesting(std::function<int()> failure) {
    commitFailure_ = std::move(failure);
}

}  // namespace engine
