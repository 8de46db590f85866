#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/SceneReferences.h"

namespace engine {

class Component;
class GameObject;
class Material;
class World;
struct FieldInfo;
struct Vector3;

// Makes the objects of one parsed scene document: first every object and component, then
// every field (references need all objects to exist), all inside one activation batch so that
// no Awake runs before the scene is wired. On any error it destroys what it made.
class SceneBuilder {
  public:
    SceneBuilder(World& world, std::string source, std::vector<std::string>& errors);

    // False, with every problem appended to the errors, when the scene was not made.
    bool Build(const nlohmann::json& document);

  private:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const nlohmann::json* data;
        std::string where;  // "<object path>: <Type>.<field>"
    };

    void CreateAll(const nlohmann::json& document);
    void DefineMaterials(const nlohmann::json& document);
    void DefineMaterial(const nlohmann::json& data, const std::string& where);
    void DefineMaterialTexture(const nlohmann::json& data, Material& material,
                               const std::string& at);
    void CreateList(const nlohmann::json& document, const char* key, bool templates);
    void CreateObject(const nlohmann::json& data, GameObject* parent, bool isTemplate,
                      const std::string& parentPath, const std::string& label, int depth);
    std::string ValidName(const nlohmann::json& data, const std::string& labelPath);
    GameObject& MakeObject(const std::string& name, GameObject* parent, bool isTemplate,
                           const std::string& where);
    void ApplySettings(const nlohmann::json& data, GameObject& object, const std::string& where);
    void ApplyPose(const nlohmann::json& data, GameObject& object, const std::string& where);
    // False when the key is absent or its value is not three numbers (reported).
    bool ReadVector3(const nlohmann::json& data, const char* key, const std::string& where,
                     Vector3& out);
    void CreateComponents(const nlohmann::json& data, GameObject& object, const std::string& where);
    void CreateComponent(const nlohmann::json& data, GameObject& object,
                         const std::string& objectPath, size_t index);
    void QueueFields(const nlohmann::json& fields, Component& component,
                     const std::string& objectPath);
    void CreateChildren(const nlohmann::json& data, GameObject& object, bool isTemplate,
                        const std::string& where, int depth);
    void SetFields();
    void Fail(const std::string& where, const std::string& message);

    World& world_;
    std::string source_;
    std::vector<std::string>& errors_;
    SceneReferences refs_;
    std::vector<GameObject*> made_;  // roots of what was made, templates included
    std::vector<PendingField> pending_;
};

}  // namespace engine
