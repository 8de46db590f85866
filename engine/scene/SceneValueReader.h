#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/reflection/FieldInfo.h"
#include "engine/reflection/MethodInfo.h"
#include "engine/reflection/Value.h"

namespace engine {

class GameObject;
class SceneReferences;
struct TypeInfo;

// Turns the scene-data form of a field's value into the Value its setter takes, resolving
// references. Problems are appended to `errors` as "<where>: <message>".
class SceneValueReader {
  public:
    SceneValueReader(const SceneReferences& refs, std::vector<std::string>& errors)
        : refs_(refs), errors_(errors) {}

    // False (with errors reported) when the data does not fit the field.
    bool Read(const FieldInfo& field, const nlohmann::json& data, const std::string& where,
              Value& out);

  private:
    bool ReadKind(FieldKind kind, const TypeInfo* componentType, const nlohmann::json& data,
                  const std::string& where, Value& out);
    bool ReadList(const FieldInfo& field, const nlohmann::json& data, const std::string& where,
                  Value& out);
    bool ReadCalls(const nlohmann::json& data, const std::string& where, Value& out);
    bool ReadCall(const nlohmann::json& data, const std::string& where, Value& out);
    bool ReadArgument(const MethodInfo& method, const nlohmann::json& call,
                      const std::string& where, Value& out);
    // An object or component reference; `fieldType` is the component class the field holds,
    // null for object references.
    bool ReadReference(const nlohmann::json& data, bool wantComponent, const TypeInfo* fieldType,
                       const std::string& where, Value& out);
    GameObject* ResolveTarget(const nlohmann::json& ref, const std::string& where);
    const TypeInfo* FindComponentType(const nlohmann::json& name, const std::string& where);
    bool Fail(const std::string& where, const std::string& message);

    const SceneReferences& refs_;
    std::vector<std::string>& errors_;
};

}  // namespace engine
