/*
 * Finds tag comparisons and scene loads in C++ sources with regular expressions, without parsing
 * the language. Collect stores each source's uses as pending arguments; Resolve then turns them
 * into strings, looking up named constants in the stored texts, and files them under tags or
 * scenes. Sources are kept in full because a constant may be defined in a different file from its
 * use.
 */
#include "tools/contentcheck/SourceScan.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace contentcheck {

namespace {

// Group 1 holds the argument of a call, group 2 the right-hand side of a comparison with tag(); a
// match fills one of them. Group 1 takes any text without parentheses, so Resolve still has to
// sort out expressions.
const std::regex& TagUse() {
    static const std::regex re(
        R"((?:CompareTag|FindWithTag|FindGameObjectsWithTag)\s*\(\s*([^()]*?)\s*\)|tag\(\)\s*[!=]=\s*([A-Za-z_][\w:]*|"[^"]*"))");
    return re;
}

const std::regex& SceneUse() {
    static const std::regex re(R"(LoadScene(?:Now)?\s*\(\s*([A-Za-z_][\w:]*|"[^"]*")\s*\))");
    return re;
}

int LineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

bool IsLiteral(const std::string& argument) {
    return argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
}

// Definitions are searched by bare name, so "tags::kCoin" becomes "kCoin".
std::string LastPart(const std::string& name) {
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool IsIdentifier(const std::string& name) {
    static const std::regex re(R"([A-Za-z_][\w:]*)");
    return std::regex_match(name, re);
}

}  // namespace

// Each folder must exist, as the directory iterator throws otherwise. Resolving waits until all
// folders are read, so a constant may be defined in a file that comes later.
void SourceScan::ScanFolders(const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());  // directory order is not stable
        for (const auto& file : files) {
            std::ifstream in(file);
            std::ostringstream text;
            text << in.rdbuf();
            // For a folder ending in "game", a file ui/Menu.cpp below it is named
            // "game/ui/Menu.cpp", with forward slashes on every platform.
            const auto relative = folder.filename() / std::filesystem::relative(file, folder);
            sources_.push_back({relative.generic_string(), text.str()});
            Collect(sources_.size() - 1);
        }
    }
    Resolve();
}

// Resolves at once, so constants are found only in this text and those scanned before it.
void SourceScan::ScanText(const std::string& file, const std::string& text) {
    sources_.push_back({file, text});
    Collect(sources_.size() - 1);
    Resolve();
}

// Takes an index, which stays valid when `sources_` grows and moves its elements.
void SourceScan::Collect(size_t source) {
    const std::string& text = sources_[source].text;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), TagUse());
         it != std::sregex_iterator(); ++it) {
        const std::string argument = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        pending_.push_back({argument, source, LineAt(text, it->position()), true});
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), SceneUse());
         it != std::sregex_iterator(); ++it)
        pending_.push_back({(*it)[1].str(), source, LineAt(text, it->position()), false});
}

void SourceScan::Resolve() {
    for (const Pending& use : pending_) {
        std::string value;
        if (IsLiteral(use.argument)) {
            value = use.argument.substr(1, use.argument.size() - 2);
        } else if (!IsIdentifier(use.argument)) {
            // Expressions and empty arguments are dropped here without a report.
            continue;
        } else {
            const std::string name = LastPart(use.argument);
            bool found = FindDefinition(name, sources_[use.source].text, value);
            // The file of the use was tried first, so a local constant wins over one of the same
            // name elsewhere; the rest follow in scan order.
            for (size_t i = 0; !found && i < sources_.size(); ++i)
                found = FindDefinition(name, sources_[i].text, value);
            if (!found) continue;
        }
        auto& into = use.isTag ? tags_ : scenes_;
        // The first use in scan order is kept, which is why the files are sorted.
        into.try_emplace(value, Use{sources_[use.source].file, use.line});
    }
    pending_.clear();
}

bool SourceScan::FindDefinition(const std::string& name, const std::string& text,
                                std::string& value) const {
    // The raw string needs its own delimiter because the pattern contains a parenthesis followed
    // by a quote, which would end a plain one. The optional brackets also accept `kTag[] =
    // "Coin"`.
    const std::regex definition("\\b" + name + R"re(\s*(?:\[\s*\])?\s*=\s*"([^"]*)")re");
    std::smatch match;
    if (!std::regex_search(text, match, definition)) return false;
    value = match[1].str();
    return true;
}

}  // namespace contentcheck
