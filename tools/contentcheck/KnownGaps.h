#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/contentcheck/ContentProblem.h"

namespace contentcheck {

// The problems the content is known to have, one key a line ('#' starts a comment). The
// check passes only when the problems found are exactly these: a new problem fails it, and so
// does a line that no longer occurs, so the file can only shrink.
class KnownGaps {
  public:
    struct Comparison {
        std::vector<ContentProblem> unexpected;  // found, not in the file
        std::vector<std::string> gone;           // in the file, no longer found
        bool clean() const { return unexpected.empty() && gone.empty(); }
    };

    // False, with the reason in `error`, when the file cannot be read.
    bool Read(const std::filesystem::path& file, std::string& error);
    void Add(std::string key) { keys_.insert(std::move(key)); }
    const std::set<std::string>& keys() const { return keys_; }

    Comparison Compare(const std::vector<ContentProblem>& found) const;

    // The file for these problems, sorted, with a header that says how to remake it.
    static bool Write(const std::filesystem::path& file, const std::vector<ContentProblem>& found,
                      std::string& error);

  private:
    std::set<std::string> keys_;
};

}  // namespace contentcheck
