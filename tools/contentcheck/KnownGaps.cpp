/*
 * Holds a run's problems against a text file of accepted keys, in both directions: new problems
 * and listed ones that no longer occur. Read must come before Compare, or everything found counts
 * as unexpected.
 */
#include "tools/contentcheck/KnownGaps.h"

#include <fstream>

namespace contentcheck {

namespace {

// Stripping "\r" lets a file with Windows line ends give the same keys. A blank line becomes
// empty, which Read skips.
std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

}  // namespace

bool KnownGaps::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot read the known-gaps file";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::string key = Trimmed(line);
        // Keys are added to those already held, so reading a second file extends the list.
        if (!key.empty() && key.front() != '#') keys_.insert(std::move(key));
    }
    return true;
}

KnownGaps::Comparison KnownGaps::Compare(const std::vector<ContentProblem>& found) const {
    Comparison result;
    std::set<std::string> seen;
    for (const ContentProblem& problem : found) {
        const std::string key = problem.Key();
        seen.insert(key);
        // Matching is by key alone, so a changed detail does not make a known problem unexpected.
        if (!keys_.contains(key)) result.unexpected.push_back(problem);
    }
    for (const std::string& key : keys_)
        if (!seen.contains(key)) result.gone.push_back(key);
    return result;
}

bool KnownGaps::Write(const std::filesystem::path& file, const std::vector<ContentProblem>& found,
                      std::string& error) {
    // The set drops repeated keys and sorts the rest, so the order of `found` does not affect the
    // file.
    std::set<std::string> keys;
    for (const ContentProblem& problem : found) keys.insert(problem.Key());
    std::ofstream out(file);
    if (!out) {
        error = file.string() + ": cannot write the known-gaps file";
        return false;
    }
    out << "# Known content gaps: the content check fails on any problem not listed here and on\n"
           "# any line here that no longer occurs. Fix a gap, then remake this file with\n"
           "#   build/debug/tools/contentcheck/contentcheck --write-baseline\n"
           "# (docs/SCENES.md, \"Content check\").\n";
    for (const std::string& key : keys) out << key << "\n";
    return static_cast<bool>(out);
}

}  // namespace contentcheck
