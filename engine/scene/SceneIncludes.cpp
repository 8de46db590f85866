#include "engine/scene/SceneIncludes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class Expander {
  public:
    Expander(fs::path root, std::vector<std::string>& errors)
        : root_(fs::weakly_canonical(root)), errors_(errors) {}

    void Document(json& document, const fs::path& file) {
        stack_.push_back(fs::weakly_canonical(file));
        for (const char* key : {"objects", "templates"}) {
            auto it = document.find(key);
            if (it != document.end() && it->is_array()) List(*it, file, document);
        }
        stack_.pop_back();
    }

  private:
    // Expands the includes of one array in place; fragments' templates go to `owner`.
    void List(json& list, const fs::path& file, json& owner) {
        json out = json::array();
        for (json& entry : list) {
            if (entry.is_object() && entry.contains("include")) {
                Splice(entry, file, out, owner);
                continue;
            }
            if (entry.is_object()) {
                auto children = entry.find("children");
                if (children != entry.end() && children->is_array()) List(*children, file, owner);
            }
            out.push_back(std::move(entry));
        }
        list = std::move(out);
    }

    void Splice(const json& entry, const fs::path& file, json& out, json& owner) {
        const json& target = entry["include"];
        std::string where = file.string() + ": include";
        if (entry.size() != 1 || !target.is_string()) {
            errors_.push_back(where + ": an include entry is {\"include\": \"file.json\"} alone");
            return;
        }
        fs::path part = fs::weakly_canonical(file.parent_path() / target.get<std::string>());
        auto [rootEnd, partIt] =
            std::mismatch(root_.begin(), root_.end(), part.begin(), part.end());
        if (rootEnd != root_.end()) {
            errors_.push_back(where + " \"" + target.get<std::string>() +
                              "\": outside the scene folder " + root_.string());
            return;
        }
        if (std::find(stack_.begin(), stack_.end(), part) != stack_.end() ||
            static_cast<int>(stack_.size()) >= SceneIncludes::kMaxDepth) {
            errors_.push_back(where + " \"" + target.get<std::string>() +
                              "\": includes itself or nests too deep");
            return;
        }
        json fragment;
        if (!Read(part, fragment)) return;
        Document(fragment, part);
        if (fragment.contains("objects") && fragment["objects"].is_array())
            for (json& o : fragment["objects"]) out.push_back(std::move(o));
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
        fragment = json::parse(text.str(), nullptr, false);
        if (fragment.is_discarded() || !fragment.is_object()) {
            errors_.push_back(part.string() + ": not a scene document (JSON object)");
            return false;
        }
        return true;
    }

    fs::path root_;
    std::vector<std::string>& errors_;
    std::vector<fs::path> stack_;
};

}  // namespace

bool SceneIncludes::Expand(json& document, const fs::path& file, const fs::path& root,
                           std::vector<std::string>& errors) {
    size_t before = errors.size();
    Expander(root, errors).Document(document, file);
    return errors.size() == before;
}

}  // namespace engine
