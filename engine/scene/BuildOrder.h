#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The scenes of the game in build order: index i is scene i.
class BuildOrder {
  public:
    struct Entry {
        std::string name;
        std::filesystem::path file;
    };

    // Reads content/build.json ({"scenes": [{"name": ..., "file": ...}]}, files relative to it).
    // On bad data returns nothing and puts the reason, naming the file, in `error`.
    static std::optional<BuildOrder> Load(const std::filesystem::path& file, std::string& error);

    void Add(std::string name, std::filesystem::path file);
    int IndexOf(std::string_view name) const;  // -1 if absent
    const Entry* At(int index) const;
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
