#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentcheck {

// What the game's code asks of the content by name, read from its sources: the tags it
// compares (CompareTag, FindWithTag, FindGameObjectsWithTag, tag() ==) and the scenes it
// loads by name. An argument is taken when it is a string literal or a name defined as one
// (`constexpr const char* kTag = "Coin";`, in the same file first, then in any other);
// anything else (a variable, a field) is left to the data checks.
class SourceScan {
  public:
    struct Use {
        std::string file;  // relative to the folder it was found under, with that folder's name
        int line = 0;
    };

    // Reads every .cpp and .h below each folder.
    void ScanFolders(const std::vector<std::filesystem::path>& folders);
    // One file's text, for tests; `file` only names it.
    void ScanText(const std::string& file, const std::string& text);

    // Name -> first place it is used, in a stable order.
    const std::map<std::string, Use>& comparedTags() const { return tags_; }
    const std::map<std::string, Use>& loadedScenes() const { return scenes_; }

  private:
    struct Source {
        std::string file;
        std::string text;
    };
    struct Pending {
        std::string argument;
        size_t source;
        int line;
        bool isTag;
    };

    void Collect(size_t source);
    void Resolve();
    bool FindDefinition(const std::string& name, const std::string& text, std::string& value) const;

    std::vector<Source> sources_;
    std::vector<Pending> pending_;
    std::map<std::string, Use> tags_;
    std::map<std::string, Use> scenes_;
};

}  // namespace contentcheck
