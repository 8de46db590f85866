#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class World;

// What references in one scene file can name: its root objects and templates by path, and any
// of its objects by "#id".
class SceneReferences {
  public:
    explicit SceneReferences(const World& world) : world_(world) {}

    void AddRoot(GameObject& root) { roots_.push_back(&root); }
    void AddTemplate(GameObject& root) { templates_.push_back(&root); }
    // False when the id is taken; `holder` then names the path that has it.
    bool AddId(const std::string& id, GameObject& object, std::string& holder);

    // "#id", or a path whose first part names a root object (or, failing that, a template) of
    // this file. Null with `error` set when nothing matches.
    GameObject* FindObject(std::string_view ref, std::string& error) const;
    // A template of this file, or one the world already holds.
    GameObject* FindTemplate(std::string_view name) const;

  private:
    GameObject* FindById(std::string_view id, std::string& error) const;
    GameObject* FindByPath(std::string_view path, std::string& error) const;

    const World& world_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    std::unordered_map<std::string, GameObject*> ids_;
};

}  // namespace engine
