/*
 * Keeps preferences in a map in memory and writes only the changes to SQLite. Reads look a key up
 * in values_; setters and deletions change values_ at once and note the same change in pending_ or
 * eraseAllPending_. Save hands both to the database in one commit and clears them only once that
 * worked. Opening takes the lock before it touches the database; a damaged file is renamed aside,
 * a new one is created at its path, and the salvaged keys go in through Set like ordinary writes.
 */
#include "engine/prefs/PreferenceStore.h"

#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceSalvage.h"
#include "engine/prefs/PreferenceStoreError.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Counts up from 1 so that an earlier damaged copy is not overwritten: with `.damaged-1` and
// `.damaged-2` present, the result is `.damaged-3`. OpenFile holds the store lock from before this
// check until after the rename.
std::filesystem::path FirstFreeDamagedName(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (!std::filesystem::exists(candidate)) return candidate;
    }
}

// A missing source is normal, as the -wal and -shm files need not exist. A failed rename throws,
// because opening a new store at the old path would meet the damaged file again.
void MoveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::exists(from, error)) return;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw PreferenceStoreError("cannot move damaged preference store " + from.string() +
                                   " aside to " + to.string() + ": " + error.message());
    }
}

// The journal files move along under SQLite's naming, so the set-aside copy opens as it was.
std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file) {
    // Chosen once, so the three files keep the same number. A -wal left behind would sit beside
    // the new database that is about to be created at the old path.
    const std::filesystem::path aside = FirstFreeDamagedName(file);
    MoveIfPresent(file, aside);
    MoveIfPresent(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"));
    MoveIfPresent(WithSuffix(file, "-shm"), WithSuffix(aside, "-shm"));
    return aside;
}

void CreateParentDirectories(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path();
    // A bare file name such as `prefs.db` has an empty parent, so there is nothing to create.
    if (parent.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        throw PreferenceStoreError("cannot create directory " + parent.string() +
                                   " for preference store " + file.string() + ": " +
                                   error.message());
    }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::filesystem::path& dbFile) {
    CreateParentDirectories(dbFile);
    // Needs the directory to exist, since the lock file is created beside the store. Held before
    // the database is opened, so only the owner ever moves a damaged file; an exception further
    // down releases it again.
    PreferenceStoreLock lock(dbFile);
    PreferenceDatabase::Opened opened = PreferenceDatabase::OpenFile(dbFile);
    if (!opened.database) {
        const std::filesystem::path aside = SetDamagedFileAside(dbFile);
        Log::Error("preference store " + dbFile.string() + " is damaged (" + opened.damage +
                   "); moved it to " + aside.string() + " and started a new one");
        // The rename has freed the path, so this starts from nothing. A second failure throws
        // instead of setting yet another file aside.
        opened = PreferenceDatabase::OpenFile(dbFile);
        if (!opened.database) {
            throw PreferenceStoreError("cannot create a new preference store " + dbFile.string() +
                                       ": " + opened.damage);
        }
        // The constructor is private, out of reach of std::make_unique.
        std::unique_ptr<PreferenceStore> store(
            new PreferenceStore(dbFile, std::move(lock), std::move(opened)));
        // Needs the finished store, because the recovered keys go through its Set and Save.
        store->TakeSalvage(aside);
        return store;
    }
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(dbFile, std::move(lock), std::move(opened)));
}

// Recovering nothing is no error: the new store just stays empty. Otherwise each key passes
// through Set, which also puts it in pending_, and so the save at the end writes it to the new
// file. If that save fails, the keys stay pending for the next attempt.
void PreferenceStore::TakeSalvage(const std::filesystem::path& damagedFile) {
    PreferenceSalvage::Result salvage = PreferenceSalvage::Read(damagedFile);
    if (salvage.values.empty()) {
        Log::Warning("recovered none of the keys from " + damagedFile.string() +
                     (salvage.problem.empty() ? std::string() : " (" + salvage.problem + ")"));
        return;
    }
    Log::Warning("recovered " + std::to_string(salvage.values.size()) + " of the keys from " +
                 damagedFile.string());
    for (auto& [key, value] : salvage.values) Set(key, std::move(value));
    // Saved at once, so a crash before the first regular save cannot lose them a second time.
    Save();
}

// Without a file there is nothing to lock, and the empty path is what Name() recognises an
// in-memory store by.
std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore({}, std::nullopt, PreferenceDatabase::OpenInMemory()));
}

// The loaded values go straight into values_ and not through Set, so a store just opened has no
// unsaved changes.
PreferenceStore::PreferenceStore(std::filesystem::path file,
                                 std::optional<PreferenceStoreLock> lock,
                                 PreferenceDatabase::Opened opened)
    : file_(std::move(file)),
      lock_(std::move(lock)),
      database_(std::move(opened.database)),
      values_(std::move(opened.values)) {}

PreferenceStore::~PreferenceStore() {
    // Cleared first, so that Prefs no longer hands out a store that is going away. The save runs
    // in the destructor body, while the database and the lock still exist.
    if (Prefs::Current() == this) Prefs::SetCurrent(nullptr);
    Save();
}

// The pointer leads into values_, so use it before the map changes.
const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* value = Find(key);
    // std::get_if gives null for another type, so nothing is converted: after SetInt("volume", 1),
    // GetFloat("volume", 0.5f) returns 0.5.
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const PreferenceValue* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    static_assert(sizeof(int) == sizeof(int32_t));
    Set(key, PreferenceValue(static_cast<int32_t>(value)));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, PreferenceValue(std::string(value)));
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Games rewrite unchanged values every frame; those must not cost a save each second.
    const PreferenceValue* current = Find(key);
    // The type counts too, so replacing int 1 with float 1.0 is a change. Returning early loses
    // nothing: the equal value is either saved or already in pending_.
    if (current && IdenticalPreferenceValues(*current, value)) return;
    // Copied here because the next line moves from it. A later write to the same key replaces the
    // pending entry, so a save carries only the last value.
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // An empty optional marks a deletion, and it replaces a value still waiting to be saved under
    // that key.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Changes made before the erase no longer matter. Those made after it collect in pending_
    // again and go to the same commit as the flag.
    pending_.clear();
    eraseAllPending_ = true;
}

bool PreferenceStore::HasUnsavedChanges() const {
    return eraseAllPending_ || !pending_.empty();
}

bool PreferenceStore::Save() {
    if (!HasUnsavedChanges()) return true;
    PreferenceDatabase::CommitResult result = database_->Commit(eraseAllPending_, pending_);
    if (!result.ok) {
        ReportSaveFailure(result.message);
        return false;
    }
    pending_.clear();
    eraseAllPending_ = false;
    // Reached only after a successful commit. Clearing the reason lets the same failure be logged
    // again if it returns later.
    if (!lastReportedFailure_.empty()) {
        Log::Info("preferences saved to " + Name() + " again after the earlier failure");
        lastReportedFailure_.clear();
    }
    return true;
}

void PreferenceStore::ReportSaveFailure(const std::string& reason) {
    // SaveIfDue keeps retrying, so a full disk would otherwise add a log line about every second.
    // Only the latest reason is remembered.
    if (reason == lastReportedFailure_) return;
    lastReportedFailure_ = reason;
    Log::Error("could not save preferences to " + Name() + ": " + reason +
               "; the changes are kept in memory and saving will be retried");
}

void PreferenceStore::SaveIfDue(int64_t nowMicros) {
    if (!HasUnsavedChanges()) return;
    // The first call saves without waiting. After an attempt at 5,000,000, a call at 5,999,999
    // returns (999,999 is below 1,000,000) and one at 6,000,000 saves. The time is noted before
    // the outcome is known, so a failed save waits just as long.
    if (lastSaveAttemptMicros_ && nowMicros - *lastSaveAttemptMicros_ < kSaveIntervalMicros) return;
    lastSaveAttemptMicros_ = nowMicros;
    Save();
}

std::string PreferenceStore::Name() const {
    return file_.empty() ? std::string("the in-memory preference store") : file_.string();
}

void PreferenceStore::SetCommitFailureForTesting(std::function<int()> failure) {
    database_->SetCommitFailureForTesting(std::move(failure));
}

}  // namespace engine
