/*
 * Converts the JSON form of a reflected field into a Value, choosing a reader by the field's kind.
 * Read sends lists to ReadList and the rest to ReadKind, which passes references and calls to
 * their own readers and plain kinds to ReadPlain. Object and template names are resolved through
 * SceneReferences, component names through the TypeRegistry. A failure appends a message to the
 * caller's error list and returns false, and reading goes on where it can, so one pass may report
 * several problems. `out` can hold a partial value after a failure, so the result must be checked
 * first.
 */
#include "engine/scene/SceneValueReader.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/reflection/TypeRegistry.h"
#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneReferences.h"

namespace engine {

using nlohmann::json;

namespace {

// The value kinds that need no references: read straight from the JSON.
std::string ReadPlain(FieldKind kind, const json& data, Value& out) {
    // Empty on success. `out` is assigned even when a read fails, so this text alone tells whether
    // the value counts.
    std::string error;
    switch (kind) {
        case FieldKind::Bool: {
            bool b = false;
            error = SceneJson::ReadBool(data, b);
            out = Value(b);
            break;
        }
        case FieldKind::Int: {
            int i = 0;
            error = SceneJson::ReadInt(data, i);
            out = Value(i);
            break;
        }
        case FieldKind::Float: {
            float f = 0.0f;
            error = SceneJson::ReadFloat(data, f);
            out = Value(f);
            break;
        }
        case FieldKind::String: {
            std::string s;
            error = SceneJson::ReadString(data, s);
            out = Value(std::move(s));
            break;
        }
        case FieldKind::Vector2: {
            // Zeroed, as are the larger arrays below, so the Value is built from defined numbers
            // even if ReadFloats stops at an error.
            float v[2] = {};
            error = SceneJson::ReadFloats(data, 2, v);
            out = Value(Vector2(v[0], v[1]));
            break;
        }
        case FieldKind::Vector3: {
            float v[3] = {};
            error = SceneJson::ReadFloats(data, 3, v);
            out = Value(Vector3(v[0], v[1], v[2]));
            break;
        }
        case FieldKind::Vector4: {
            float v[4] = {};
            error = SceneJson::ReadFloats(data, 4, v);
            out = Value(Vector4(v[0], v[1], v[2], v[3]));
            break;
        }
        case FieldKind::Quaternion: {
            Quaternion q;
            error = SceneJson::ReadRotation(data, q);
            out = Value(q);
            break;
        }
        case FieldKind::Color: {
            Color c;
            error = SceneJson::ReadColor(data, c);
            out = Value(c);
            break;
        }
        default:
            // ReadKind takes out Object, Component, Calls and List first, so a kind arrives here
            // only when neither switch has a case for it.
            error = "not a plain value kind";
            break;
    }
    return error;
}

// Returns the first key of `data` that is not in `known`, or null when there is none. The pointer
// leads into the key stored in `data`, so it must be used while that JSON is alive and unchanged.
// `data` has to be an object, since other JSON iterators have no key; both callers check this
// first.
const char* UnknownKeyIn(const json& data, std::initializer_list<const char*> known) {
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || it.key() == k;
        if (!isKnown) return it.key().c_str();
    }
    return nullptr;
}

}  // namespace

// The result is false by design, so a caller can report and leave with one `return Fail(...)`.
bool SceneValueReader::Fail(const std::string& where, const std::string& message) {
    errors_.push_back(where + ": " + message);
    return false;
}

bool SceneValueReader::Read(const FieldInfo& field, const json& data, const std::string& where,
                            Value& out) {
    if (field.kind == FieldKind::List) return ReadList(field, data, where, out);
    // componentType is a callable that may be unset, hence the test before the call. Null means
    // the field names no component class.
    return ReadKind(field.kind, field.componentType ? field.componentType() : nullptr, data, where,
                    out);
}

bool SceneValueReader::ReadKind(FieldKind kind, const TypeInfo* componentType, const json& data,
                                const std::string& where, Value& out) {
    switch (kind) {
        case FieldKind::Object:
            return ReadReference(data, false, nullptr, where, out);
        case FieldKind::Component:
            return ReadReference(data, true, componentType, where, out);
        case FieldKind::Calls:
            return ReadCalls(data, where, out);
        case FieldKind::List:
            // Read has already taken top-level lists, so this kind comes from ReadList, as the
            // element kind of another list.
            return Fail(where, "lists of lists cannot be set from scene data");
        default:
            break;
    }
    std::string error = ReadPlain(kind, data, out);
    return error.empty() || Fail(where, error);
}

bool SceneValueReader::ReadList(const FieldInfo& field, const json& data, const std::string& where,
                                Value& out) {
    if (!data.is_array())
        return Fail(where,
                    SceneJson::Expected(
                        std::string("an array of ") + FieldKindName(field.elementKind), data));
    const TypeInfo* componentType = field.componentType ? field.componentType() : nullptr;
    // Sized up front so each element is read into the slot with its JSON index. An empty array
    // succeeds with an empty list.
    ValueList list(data.size());
    bool ok = true;
    // `&=` does not short-circuit, so elements after a bad one are still read. With bad entries 1
    // and 3 in "points", both "points[1]: ..." and "points[3]: ..." are reported.
    for (size_t i = 0; i < data.size(); ++i)
        ok &= ReadKind(field.elementKind, componentType, data[i],
                       where + "[" + std::to_string(i) + "]", list[i]);
    out = Value(std::move(list));
    return ok;
}

bool SceneValueReader::ReadCalls(const json& data, const std::string& where, Value& out) {
    if (!data.is_array()) return Fail(where, SceneJson::Expected("an array of calls", data));
    ValueList calls(data.size());
    bool ok = true;
    for (size_t i = 0; i < data.size(); ++i)
        ok &= ReadCall(data[i], where + "[" + std::to_string(i) + "]", calls[i]);
    // A call that failed leaves a default Value in its slot. The list is stored all the same, and
    // only the false result marks it as unusable.
    out = Value(std::move(calls));
    return ok;
}

// Checks the shape of the call, then resolves its names from target to component to method to
// argument, each step needing the one before. `out` is written only when all of them succeed.
bool SceneValueReader::ReadCall(const json& data, const std::string& where, Value& out) {
    if (!data.is_object())
        return Fail(where, SceneJson::Expected(
                               "{\"target\": ..., \"component\": ..., \"method\": ...}", data));
    if (const char* key = UnknownKeyIn(data, {"target", "component", "method", "arg"}))
        return Fail(where, "unknown key \"" + std::string(key) + "\" in a call");
    // Indexing a const json with an absent key is undefined, so this must run before the lookups
    // below. "arg" is left out because whether it is needed depends on the method.
    for (const char* key : {"target", "component", "method"})
        if (!data.contains(key)) return Fail(where, "missing \"" + std::string(key) + "\"");
    // Target and component are both resolved before either is tested, so one read can report a
    // mistake in each.
    GameObject* target = ResolveTarget(data["target"], where + ".target");
    const TypeInfo* type = FindComponentType(data["component"], where + ".component");
    if (!data["method"].is_string())
        return Fail(where + ".method", SceneJson::Expected("a method name", data["method"]));
    // Whichever is null has already been reported by its own lookup, so no further message is
    // added.
    if (!target || !type) return false;
    const std::string& methodName = data["method"].get_ref<const std::string&>();
    Component* component = target->GetComponent(*type);
    if (!component) return Fail(where, target->Path() + " has no " + type->name);
    const MethodInfo* method = type->FindMethod(methodName);
    if (!method) return Fail(where, type->name + " has no method \"" + methodName + "\"");
    Value argument;
    if (!ReadArgument(*method, data, where, argument)) return false;
    // The order is fixed: target, method name, argument. A method without an argument still gets a
    // third entry, a default Value, so the list has three.
    out = Value(
        ValueList{Value(ObjectRef{target, component}), Value(methodName), std::move(argument)});
    return true;
}

// Holds the call to the method's signature: "arg" must be absent for a method that takes nothing
// and present for one that does. An explicit null counts as present, and is accepted only if the
// reader for that kind accepts it.
bool SceneValueReader::ReadArgument(const MethodInfo& method, const json& call,
                                    const std::string& where, Value& out) {
    auto arg = call.find("arg");
    if (method.arg == ArgKind::None) {
        if (arg != call.end()) return Fail(where, method.name + " takes no argument");
        return true;
    }
    std::string kindName = ArgKindName(method.arg);
    if (arg == call.end())
        return Fail(where, method.name + " takes " + (method.arg == ArgKind::Int ? "an " : "a ") +
                               kindName + " argument: \"arg\" is missing");
    std::string argWhere = where + ".arg";
    switch (method.arg) {
        case ArgKind::Int:
            return ReadKind(FieldKind::Int, nullptr, *arg, argWhere, out);
        case ArgKind::Float:
            return ReadKind(FieldKind::Float, nullptr, *arg, argWhere, out);
        case ArgKind::Bool:
            return ReadKind(FieldKind::Bool, nullptr, *arg, argWhere, out);
        case ArgKind::String:
            return ReadKind(FieldKind::String, nullptr, *arg, argWhere, out);
        case ArgKind::Object:
            return ReadReference(*arg, false, nullptr, argWhere, out);
        case ArgKind::None:
            break;
    }
    return true;
}

bool SceneValueReader::ReadReference(const json& data, bool wantComponent,
                                     const TypeInfo* fieldType, const std::string& where,
                                     Value& out) {
    if (data.is_null()) {
        // Null is a valid reference to nothing, not an error.
        out = Value();
        return true;
    }
    if (!data.is_object())
        return Fail(where,
                    SceneJson::Expected("null, {\"ref\": ...} or {\"template\": ...}", data));
    if (const char* key = UnknownKeyIn(data, {"ref", "template", "component"}))
        return Fail(where, "unknown key \"" + std::string(key) + "\" in a reference");
    bool byRef = data.contains("ref");
    // Equal flags mean that both keys are present or neither is; only a mixed pair goes on.
    if (byRef == data.contains("template"))
        return Fail(where, "a reference needs exactly one of \"ref\" and \"template\"");
    GameObject* object = nullptr;
    if (byRef) {
        object = ResolveTarget(data["ref"], where);
    } else if (!data["template"].is_string()) {
        return Fail(where, SceneJson::Expected("a template name", data["template"]));
    } else {
        const std::string& name = data["template"].get_ref<const std::string&>();
        object = refs_.FindTemplate(name);
        // No return yet, so a bad component name below is reported in the same pass. The null
        // object ends the read after that.
        if (!object) Fail(where, "no template named \"" + name + "\"");
    }
    // The field's own class is the default, and a "component" key replaces it. For an object field
    // this starts null, so a component is looked up only if the data names one.
    const TypeInfo* type = wantComponent ? fieldType : nullptr;
    if (data.contains("component")) {
        type = FindComponentType(data["component"], where);
        // The named type may narrow the field's class but not leave it: a Selectable field accepts
        // "Button" and refuses "Canvas".
        if (type && wantComponent && fieldType && !type->IsA(*fieldType))
            return Fail(where, type->name + " is not a " + fieldType->name);
        if (!type) return false;
    }
    if (!object) return false;
    Component* component = nullptr;
    if (type) {
        component = object->GetComponent(*type);
        if (!component) return Fail(where, object->Path() + " has no " + type->name);
    }
    out = Value(ObjectRef{object, component});
    return true;
}

// Reports its own failures, so a caller that gets null only has to stop. FindComponentType works
// the same way.
GameObject* SceneValueReader::ResolveTarget(const json& ref, const std::string& where) {
    if (!ref.is_string()) {
        Fail(where, SceneJson::Expected("a path or \"#id\"", ref));
        return nullptr;
    }
    std::string error;
    GameObject* object = refs_.FindObject(ref.get_ref<const std::string&>(), error);
    if (!object) Fail(where, error);
    return object;
}

const TypeInfo* SceneValueReader::FindComponentType(const json& name, const std::string& where) {
    if (!name.is_string()) {
        Fail(where, SceneJson::Expected("a component type name", name));
        return nullptr;
    }
    const std::string& typeName = name.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) Fail(where, "unknown component type \"" + typeName + "\"");
    return type;
}

}  // namespace engine
