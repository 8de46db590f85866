#pragma once

#include <filesystem>
#include <optional>

// The running game's build record, read on first use from the settings resource
// "BuildRuntimeInfoSettings" (content/settings/BuildRuntimeInfoSettings.txt, a line
// "BuildId=41"). None when the file is missing or says no number (with a warning).
class BuidRuntimeInfo {
  public:
    int BuildId = 0;

    static const BuidRuntimeInfo* Get();
    // Reads another file from now on (tests); an empty path forgets the record.
    static void LoadFrom(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();

  private:
    static std::optional<BuidRuntimeInfo> Read(const std::filesystem::path& file);
};
