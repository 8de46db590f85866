/*
 * Edits a prefab's JSON tree in place until it is one entry's copy. Apply lays the entry's own
 * keys over the root and then merges the overrides, so an override of "" wins over the same key in
 * the entry. ResolveLocalPaths is a separate pass, as it needs the copy's full path. Problems are
 * collected and the work goes on, so a tree for which Apply returned false may be partly changed.
 */
#include "engine/scene/ScenePrefab.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

namespace {

using nlohmann::json;

constexpr std::array kRootKeys{"name",   "id",       "tag",      "layer",
                               "active", "position", "rotation", "scale"};
constexpr std::string_view kLocalRoot = "~";

// An override cannot set an id: the key "id" is taken for a component type instead.
bool IsObjectKey(const std::string& key) {
    return key != "id" && ScenePrefab::IsRootKey(key);
}

std::string Resolved(const std::string& path, const std::string& rootPath) {
    if (path == kLocalRoot) return rootPath;
    // Dropping only the "~" keeps the slash: with the root path "Cars/Red", "~/Body" becomes
    // "Cars/Red/Body". A path like "~Body" is left as it is.
    if (path.rfind("~/", 0) == 0) return rootPath + path.substr(1);
    return path;
}

}  // namespace

bool ScenePrefab::IsRootKey(const std::string& key) {
    for (const char* allowed : kRootKeys)
        if (key == allowed) return true;
    return false;
}

bool ScenePrefab::Apply(json& root, const json& entry, const std::string& where,
                        std::vector<std::string>& errors) {
    // `errors` may already hold messages from earlier work, so success means that none were added
    // here. This also covers ApplyOverride, whose result is not used.
    const size_t before = errors.size();
    for (const auto& [key, value] : entry.items()) {
        if (key == "prefab" || key == "overrides") continue;
        if (!IsRootKey(key)) {
            errors.push_back(where + ": \"" + key +
                             "\" cannot be set on a prefab copy (name, id, tag, layer, active, "
                             "position, rotation, scale and overrides can)");
            continue;
        }
        // Replaces the whole value without checking its type.
        root[key] = value;
    }
    if (!entry.contains("name") || !entry["name"].is_string())
        errors.push_back(where + ": a prefab copy needs a \"name\" of its own");
    if (entry.contains("overrides")) {
        const json& overrides = entry["overrides"];
        if (!overrides.is_object()) {
            errors.push_back(where + ": \"overrides\" is an object of paths");
        } else {
            // Paths come in sorted order and each sees the edits before it. If "Body" sets its
            // name to "Hull", the later "Body/Paint" no longer matches that child, while
            // "Hull/Paint" does.
            for (const auto& [path, changes] : overrides.items())
                ApplyOverride(root, path, changes, where, errors);
        }
    }
    return errors.size() == before;
}

bool ScenePrefab::ApplyOverride(json& root, const std::string& path, const json& changes,
                                const std::string& where, std::vector<std::string>& errors) {
    const std::string at = where + ": override \"" + path + "\"";
    json* object = Find(root, path);
    if (!object) {
        errors.push_back(at + ": no such object in the prefab");
        return false;
    }
    if (!changes.is_object()) {
        errors.push_back(at + ": expected an object of keys and component types");
        return false;
    }
    bool ok = true;
    // A bad key is reported and skipped, so one pass lists every problem under this path.
    for (const auto& [key, value] : changes.items()) {
        if (IsObjectKey(key)) {
            (*object)[key] = value;
            continue;
        }
        // The first component of the type takes the fields; a second one of the same type is not
        // reached.
        json* component = nullptr;
        if (object->contains("components"))
            for (json& c : (*object)["components"])
                if (c.value("type", "") == key) {
                    component = &c;
                    break;
                }
        if (!component || !value.is_object()) {
            errors.push_back(at + ": \"" + key + "\" is " +
                             (component ? "a component: give it an object of fields"
                                        : "neither an object key nor a component there"));
            ok = false;
            continue;
        }
        // Merged field by field: overriding "material" leaves the component's other fields alone.
        // operator[] creates "fields" if the component had none.
        for (const auto& [field, fieldValue] : value.items())
            (*component)["fields"][field] = fieldValue;
    }
    return ok;
}

// Walks down one name at a time, taking the first child that matches. An empty path skips the loop
// and gives the root, and "Body/" gives the same object as "Body". The pointer refers into `root`,
// so it is valid only until the arrays holding it change.
json* ScenePrefab::Find(json& root, const std::string& path) {
    json* at = &root;
    size_t start = 0;
    while (start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        json* next = nullptr;
        if (at->contains("children"))
            for (json& child : (*at)["children"])
                if (child.value("name", "") == name) {
                    next = &child;
                    break;
                }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

void ScenePrefab::ResolveLocalPaths(json& tree, const std::string& rootPath) {
    if (tree.is_array()) {
        for (json& element : tree) ResolveLocalPaths(element, rootPath);
        return;
    }
    if (!tree.is_object()) return;
    // A string under either key is rewritten at any depth, including inside field values and call
    // lists, because the loop below descends into every nested object and array.
    for (const char* key : {"ref", "target"}) {
        auto it = tree.find(key);
        if (it != tree.end() && it->is_string()) *it = Resolved(it->get<std::string>(), rootPath);
    }
    for (auto& [key, value] : tree.items())
        if (value.is_structured()) ResolveLocalPaths(value, rootPath);
}

bool ScenePrefab::HasIds(const json& tree) {
    if (tree.is_object()) {
        // Only children are followed, so an "id" key within a component's fields does not count.
        if (tree.contains("id") && tree.contains("name")) return true;
        auto children = tree.find("children");
        if (children != tree.end())
            for (const json& child : *children)
                if (HasIds(child)) return true;
    }
    return false;
}

}  // namespace engine
