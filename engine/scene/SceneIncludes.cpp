/*
 * Rewrites a scene document in place so that its "include" and "prefab" entries are replaced by
 * the objects they stand for. Document and List walk the arrays and hand such entries to Splice or
 * Instantiate, which load the named file and run Document on it in turn, so nested files are
 * expanded from the inside out. Templates and materials of a loaded file are passed up to the
 * document that used it. An entry that fails is reported and left out, and the rest is still
 * expanded.
 */
#include "engine/scene/SceneIncludes.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/scene/ScenePrefab.h"

namespace engine {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Holds the state of one expansion: the files now open, the prefabs already loaded and those whose
// shared parts were handed over. A fresh one is made for each call of Expand.
class Expander {
  public:
    Expander(fs::path root, std::vector<std::string>& errors)
        : root_(fs::weakly_canonical(root)), errors_(errors) {}

    // `parent` is the path of the objects' parent ("" for roots); a prefab document's own root
    // is "~", the root of every copy made from it.
    void Document(json& document, const fs::path& file, const std::string& parent = "",
                  bool prefabRoot = false) {
        // The file stays on the stack while its lists are expanded, which lets Target notice a
        // cycle. It is popped afterwards, so including the same fragment twice in a row is
        // allowed.
        stack_.push_back(fs::weakly_canonical(file));
        for (const char* key : {"objects", "templates"}) {
            auto it = document.find(key);
            if (it != document.end() && it->is_array())
                List(*it, file, document, key == std::string("objects") ? parent : "",
                     prefabRoot && key == std::string("objects"));
        }
        stack_.pop_back();
    }

  private:
    // "Wheel" under "Car" gives "Car/Wheel"; a prefab's root gives "~", so its children start with
    // "~/".
    static std::string PathOf(const std::string& parent, const std::string& name, bool prefabRoot) {
        if (prefabRoot) return "~";
        return parent.empty() ? name : parent + "/" + name;
    }

    // Expands the includes and prefabs of one array in place; fragments' templates go to
    // `owner`.
    void List(json& list, const fs::path& file, json& owner, const std::string& parent,
              bool prefabRoot) {
        // Built separately because an include may yield no objects or several, which would upset a
        // loop over the list itself.
        json out = json::array();
        for (json& entry : list) {
            // Tested before "prefab", so an entry with both keys reaches Splice and is refused
            // there for not standing alone.
            if (entry.is_object() && entry.contains("include")) {
                Splice(entry, file, out, owner, parent, prefabRoot);
                continue;
            }
            if (entry.is_object() && entry.contains("prefab")) {
                Instantiate(entry, file, out, owner, parent, prefabRoot);
                continue;
            }
            if (entry.is_object()) {
                auto children = entry.find("children");
                const std::string name = entry.value("name", "");
                if (children != entry.end() && children->is_array())
                    List(*children, file, owner, PathOf(parent, name, prefabRoot), false);
            }
            out.push_back(std::move(entry));
        }
        list = std::move(out);
    }

    // The fragment or prefab file an entry names, checked to be inside the scene folder and
    // not already being expanded; empty after an error.
    fs::path Target(const json& target, const fs::path& file, const std::string& where) {
        // Names are relative to the file that contains them, not to the root. Resolving ".." and
        // links first lets the comparison below work on real locations.
        fs::path part = fs::weakly_canonical(file.parent_path() / target.get<std::string>());
        // Compares whole path components: with the root "content/scenes", a file in
        // "content/scenes2" differs at the second one, although its text starts the same.
        auto [rootEnd, partIt] =
            std::mismatch(root_.begin(), root_.end(), part.begin(), part.end());
        if (rootEnd != root_.end()) {
            errors_.push_back(where + " \"" + target.get<std::string>() +
                              "\": outside the scene folder " + root_.string());
            return {};
        }
        if (std::find(stack_.begin(), stack_.end(), part) != stack_.end() ||
            static_cast<int>(stack_.size()) >= SceneIncludes::kMaxDepth) {
            errors_.push_back(where + " \"" + target.get<std::string>() +
                              "\": includes itself or nests too deep");
            return {};
        }
        return part;
    }

    // Parent and prefabRoot are handed on unchanged, since the fragment's objects take the place
    // of the entry itself.
    void Splice(const json& entry, const fs::path& file, json& out, json& owner,
                const std::string& parent, bool prefabRoot) {
        const json& target = entry["include"];
        std::string where = file.string() + ": include";
        if (entry.size() != 1 || !target.is_string()) {
            errors_.push_back(where + ": an include entry is {\"include\": \"file.json\"} alone");
            return;
        }
        const fs::path part = Target(target, file, where);
        json fragment;
        if (part.empty() || !Read(part, fragment)) return;
        // The fragment is its own owner here: what nested files share gathers in it first, and
        // Share then passes it all up.
        Document(fragment, part, parent, prefabRoot);
        if (fragment.contains("objects") && fragment["objects"].is_array())
            for (json& o : fragment["objects"]) out.push_back(std::move(o));
        Share(fragment, owner);
    }

    void Instantiate(const json& entry, const fs::path& file, json& out, json& owner,
                     const std::string& parent, bool prefabRoot) {
        const json& target = entry["prefab"];
        const std::string where = file.string() + ": prefab";
        if (!target.is_string()) {
            errors_.push_back(where + ": \"prefab\" names a file");
            return;
        }
        const std::string named = where + " \"" + target.get<std::string>() + "\"";
        const fs::path part = Target(target, file, where);
        if (part.empty()) return;
        // Read and expanded once, however many copies the scene makes of it.
        auto [cached, first] = expanded_.try_emplace(part);
        // A std::map keeps this reference valid while Document below adds further prefabs to it.
        json& prefab = cached->second;
        if (first) {
            if (!Read(part, prefab)) {
                expanded_.erase(cached);  // each copy reports the missing file, as before
                return;
            }
            Document(prefab, part, "", true);
        }
        // Counted after expansion, so the one object may itself come from an include.
        if (!prefab.contains("objects") || !prefab["objects"].is_array() ||
            prefab["objects"].size() != 1) {
            errors_.push_back(named + ": a prefab file holds exactly one object");
            return;
        }
        // A real copy, because the cached prefab serves later entries as well.
        json copy = prefab["objects"][0];
        // Must come before Apply, while the copy still shows just what the prefab file brought.
        if (ScenePrefab::HasIds(copy)) {
            errors_.push_back(named +
                              ": objects inside a prefab carry no id (every copy would "
                              "repeat it); give the copy's entry an id instead");
            return;
        }
        if (!ScenePrefab::Apply(copy, entry, named, errors_)) return;
        // Done after Apply so that the path uses the name the copy ends up with.
        ScenePrefab::ResolveLocalPaths(copy, PathOf(parent, copy.value("name", ""), prefabRoot));
        out.push_back(std::move(copy));
        // A prefab's materials and templates join the document once, however many copies.
        if (shared_.insert(part).second) Share(prefab, owner);
    }

    // Moves the entries out and leaves the fragment's lists hollow, so it must run once per loaded
    // file; for cached prefabs `shared_` sees to that.
    static void Share(json& fragment, json& owner) {
        for (const char* shared : {"templates", "materials"}) {
            if (!fragment.contains(shared) || !fragment[shared].is_array()) continue;
            if (!owner.contains(shared)) owner[shared] = json::array();
            for (json& t : fragment[shared]) owner[shared].push_back(std::move(t));
        }
    }

    bool Read(const fs::path& part, json& fragment) {
        std::ifstream in(part, std::ios::binary);
        if (!in) {
            errors_.push_back(part.string() + ": cannot open the scene fragment");
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Overwrites `fragment` even when parsing fails, which is why Instantiate drops its cache
        // entry after a failure.
        fragment = json::parse(text.str(), nullptr, false);
        if (fragment.is_discarded() || !fragment.is_object()) {
            errors_.push_back(part.string() + ": not a scene document (JSON object)");
            return false;
        }
        return true;
    }

    fs::path root_;
    std::vector<std::string>& errors_;
    // Canonical paths of the files being expanded, outermost first.
    std::vector<fs::path> stack_;
    std::set<fs::path> shared_;
    // Prefab documents by canonical path, already expanded.
    std::map<fs::path, json> expanded_;
};

}  // namespace

// Success means that no error was added, whatever the list held before. After false the document
// may be partly expanded and should not be used.
bool SceneIncludes::Expand(json& document, const fs::path& file, const fs::path& root,
                           std::vector<std::string>& errors) {
    size_t before = errors.size();
    Expander(root, errors).Document(document, file);
    return errors.size() == before;
}

}  // namespace engine
