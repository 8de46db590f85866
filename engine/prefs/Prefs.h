#pragma once

#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// Static access to the store the application opened, for code that has no handle to it.
// With no store open, reads return their default, writes are dropped, and that is logged once
// (once again after each SetCurrent).
class Prefs {
  public:
    // The store must outlive its time as current; a store that is destroyed stops being current.
    static void SetCurrent(PreferenceStore* store);
    static PreferenceStore* Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

  private:
    static PreferenceStore* CurrentOrReport();
};

}  // namespace engine
