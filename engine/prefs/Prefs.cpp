/*
 * Forwards static calls to one store, held in a plain pointer that this code does not own. Reads,
 * writes and saves fetch it through CurrentOrReport and, when it is null, fall back to the
 * default, to doing nothing or to false. PreferenceStore's destructor resets the pointer through
 * SetCurrent if it is the current store.
 */
#include "engine/prefs/Prefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {

PreferenceStore* current = nullptr;
bool reportedMissing = false;

}  // namespace

void Prefs::SetCurrent(PreferenceStore* store) {
    current = store;
    reportedMissing = false;
}

// Logs nothing when null, unlike CurrentOrReport, so the store's destructor can compare against it
// quietly.
PreferenceStore* Prefs::Current() {
    return current;
}

PreferenceStore* Prefs::CurrentOrReport() {
    // The flag keeps code that reads preferences every frame from flooding the log.
    if (current == nullptr && !reportedMissing) {
        reportedMissing = true;
        Log::Error(
            "no preference store is open: preference reads return their defaults and "
            "writes are dropped");
    }
    return current;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    PreferenceStore* store = CurrentOrReport();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    PreferenceStore* store = CurrentOrReport();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore* store = CurrentOrReport();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    if (PreferenceStore* store = CurrentOrReport()) store->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (PreferenceStore* store = CurrentOrReport()) store->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (PreferenceStore* store = CurrentOrReport()) store->SetString(key, value);
}

// False can mean a missing key or no open store.
bool Prefs::HasKey(std::string_view key) {
    PreferenceStore* store = CurrentOrReport();
    return store && store->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    if (PreferenceStore* store = CurrentOrReport()) store->DeleteKey(key);
}

void Prefs::DeleteAll() {
    if (PreferenceStore* store = CurrentOrReport()) store->DeleteAll();
}

// False without a store, but true for an open store that has nothing to save.
bool Prefs::Save() {
    PreferenceStore* store = CurrentOrReport();
    return store && store->Save();
}

}  // namespace engine
