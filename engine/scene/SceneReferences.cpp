/*
 * Resolves the textual references of a scene to objects. FindObject sends "#id" to the id table
 * filled by AddId and anything else to a path search over the roots and then the templates.
 * Failures come back as null with the reason in `error`, except from FindTemplate, which sets no
 * message.
 */
#include "engine/scene/SceneReferences.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

GameObject* FindIn(const std::vector<GameObject*>& roots, std::string_view rootName,
                   std::string_view rest) {
    for (GameObject* root : roots) {
        if (root->name() != rootName) continue;
        // A root without the child does not end the search: with two roots named "Car", "Car/Body"
        // may be found in the second.
        if (GameObject* found = root->FindChild(rest)) return found;
    }
    return nullptr;
}

}  // namespace

// The first object keeps the id; for a duplicate, `holder` receives that object's path.
bool SceneReferences::AddId(const std::string& id, GameObject& object, std::string& holder) {
    auto [it, inserted] = ids_.emplace(id, &object);
    if (!inserted) holder = it->second->Path();
    return inserted;
}

GameObject* SceneReferences::FindObject(std::string_view ref, std::string& error) const {
    if (ref.empty()) {
        error = "empty reference";
        return nullptr;
    }
    return ref.front() == '#' ? FindById(ref.substr(1), error) : FindByPath(ref, error);
}

GameObject* SceneReferences::FindById(std::string_view id, std::string& error) const {
    auto it = ids_.find(std::string(id));
    if (it != ids_.end()) return it->second;
    error = "no object has id \"" + std::string(id) + "\"";
    return nullptr;
}

GameObject* SceneReferences::FindByPath(std::string_view path, std::string& error) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    // back() needs a non-empty path, which FindObject ensures. A trailing slash counts as not
    // found.
    if (path.back() != '/') {
        found = FindIn(roots_, rootName, rest);
        if (!found) found = FindIn(templates_, rootName, rest);
    }
    if (!found) error = "no object at path \"" + std::string(path) + "\"";
    return found;
}

// A template listed here hides one of the same name in the world.
GameObject* SceneReferences::FindTemplate(std::string_view name) const {
    for (GameObject* root : templates_)
        if (root->name() == name) return root;
    return world_.FindTemplate(name);
}

}  // namespace engine
