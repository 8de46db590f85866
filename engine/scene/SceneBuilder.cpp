/*
 * Turns a parsed scene document into live objects in two passes. The first walks the JSON,
 * defining materials, creating objects with their settings and components, and queueing each
 * component field; the second reads the queued fields and sets them, when references to any object
 * can be resolved. Problems are collected instead of thrown, and the walk goes on past them so
 * that one run reports as many as it can. The queue points into the document, which must stay
 * alive and unchanged until Build returns. References, roots and queue are kept after Build, so an
 * instance serves one document.
 */
#include "engine/scene/SceneBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneValueReader.h"

namespace engine {

using nlohmann::json;

namespace {

// Deeper hierarchies are taken for damaged data; the walk below recurses once per level.
constexpr int kMaxDepth = 100;

// These lists decide which keys a document may use. A key that the code below learns to read must
// be added here too, or each scene using it fails with "unknown key".
const char* const kDocumentKeys[] = {"objects", "templates", "materials"};
const char* const kMaterialKeys[] = {"name",   "shader",  "color",  "emission",
                                     "floats", "texture", "tiling", "offset"};
const char* const kObjectKeys[] = {"name",     "id",       "tag",   "layer",      "active",
                                   "position", "rotation", "scale", "components", "children"};
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

// Taking the array by reference lets N be deduced, so the lists can grow without a count to
// maintain.
template <size_t N>
bool IsKnown(const std::string& key, const char* const (&known)[N]) {
    for (const char* k : known)
        if (key == k) return true;
    return false;
}

// Roots have an empty parent path, and the test keeps their paths from starting with a slash.
std::string Join(const std::string& path, const std::string& part) {
    return path.empty() ? part : path + "/" + part;
}

std::string Indexed(const char* key, size_t index) {
    return std::string(key) + "[" + std::to_string(index) + "]";
}

}  // namespace

// The world and the error list are held by reference and must outlive the builder.
SceneBuilder::SceneBuilder(World& world, std::string source, std::vector<std::string>& errors)
    : world_(world), source_(std::move(source)), errors_(errors), refs_(world) {}

// Builds "source: where: message", as in "level.json: Car/Wheel: missing ...". Problems of the
// document as a whole pass an empty `where`, and that part is dropped. Adding an entry here is
// also what makes Build fail.
void SceneBuilder::Fail(const std::string& where, const std::string& message) {
    errors_.push_back(source_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

bool SceneBuilder::Build(const json& document) {
    // The caller's list may already hold errors from elsewhere, so success is judged by growth and
    // not by the list being empty.
    size_t errorsBefore = errors_.size();
    world_.BeginActivationBatch();
    CreateAll(document);
    // Runs even when creation reported errors, so that bad field values show up in the same run.
    SetFields();
    bool ok = errors_.size() == errorsBefore;
    if (!ok) {
        // Nothing made inside the batch has woken yet, so no hook runs on the way out.
        for (GameObject* root : made_) world_.DestroyImmediate(*root);
        made_.clear();
    }
    // The batch is closed on both paths. After a failure the objects are already gone by now, so
    // closing it finds none of them to wake.
    world_.EndActivationBatch();
    return ok;
}

void SceneBuilder::CreateAll(const json& document) {
    if (!document.is_object()) {
        Fail("", SceneJson::Expected("an object with \"objects\"", document));
        return;
    }
    // Unknown keys are errors, so a misspelt "template" is reported and not silently ignored.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (!IsKnown(it.key(), kDocumentKeys)) Fail("", "unknown key \"" + it.key() + "\"");
    // Has to be reported here because CreateList takes an absent list as nothing to do, which is
    // right for "templates".
    if (!document.contains("objects")) Fail("", "missing \"objects\"");
    DefineMaterials(document);
    CreateList(document, "objects", false);
    CreateList(document, "templates", true);
}

// Materials come first, so that renderers find them by name when they wake.
void SceneBuilder::DefineMaterials(const json& document) {
    auto list = document.find("materials");
    if (list == document.end()) return;
    if (!list->is_array()) {
        Fail("materials", SceneJson::Expected("an array of materials", *list));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) DefineMaterial((*list)[i], Indexed("materials", i));
}

// Reads name, shader, colour and emission into locals before touching the library, so a mistake in
// one of these creates no material. A mistake in the floats or texture settings comes later and
// leaves the material partly set, though Build still fails. The first bad value ends the work on
// this material, and the next one is still checked.
void SceneBuilder::DefineMaterial(const json& data, const std::string& where) {
    if (!data.is_object()) return Fail(where, SceneJson::Expected("a material object", data));
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!IsKnown(it.key(), kMaterialKeys)) Fail(where, "unknown key \"" + it.key() + "\"");
    std::string name, shader = "Standard";
    if (!data.contains("name") || !SceneJson::ReadString(data["name"], name).empty() ||
        name.empty())
        return Fail(where, "needs a non-empty string \"name\"");
    std::string at = where + " \"" + name + "\"";
    if (data.contains("shader")) {
        if (auto e = SceneJson::ReadString(data["shader"], shader); !e.empty())
            return Fail(at + ": shader", e);
    }
    Color color = Color::White();
    if (data.contains("color")) {
        if (auto e = SceneJson::ReadColor(data["color"], color); !e.empty())
            return Fail(at + ": color", e);
    }
    bool emission = false;
    if (data.contains("emission")) {
        if (auto e = SceneJson::ReadBool(data["emission"], emission); !e.empty())
            return Fail(at + ": emission", e);
    }
    Material& material = world_.Service<MaterialLibrary>().GetOrCreate(name, shader);
    // Also written when the library already had a material of this name, so the document's shader
    // wins.
    material.shaderName = shader;
    material.SetColor(color);
    // Emission is only ever switched on here: false does the same as leaving the key out.
    if (emission) material.EnableKeyword("_EMISSION");
    if (auto floats = data.find("floats"); floats != data.end()) {
        if (!floats->is_object())
            return Fail(at + ": floats", SceneJson::Expected("an object", *floats));
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            float value = 0;
            if (auto e = SceneJson::ReadFloat(it.value(), value); !e.empty())
                return Fail(at + ": floats." + it.key(), e);
            material.SetFloat(it.key(), value);
        }
    }
    DefineMaterialTexture(data, material, at);
}

// A texture name that cannot be had is a warning, not an error: the material still draws in
// its colour.
void SceneBuilder::DefineMaterialTexture(const json& data, Material& material,
                                         const std::string& at) {
    // Tiling and offset are set before the texture name is looked at, because an unknown texture
    // returns early and they should be kept even then.
    for (const char* key : {"tiling", "offset"}) {
        if (!data.contains(key)) continue;
        float xy[2] = {};
        if (auto e = SceneJson::ReadFloats(data[key], 2, xy); !e.empty())
            return Fail(at + ": " + key, e);
        // The string_view makes this compare the text; two char pointers would compare addresses.
        if (key == std::string_view("tiling"))
            material.SetMainTextureScale({xy[0], xy[1]});
        else
            material.SetMainTextureOffset({xy[0], xy[1]});
    }
    if (!data.contains("texture")) return;
    std::string name, why;
    if (auto e = SceneJson::ReadString(data["texture"], name); !e.empty())
        return Fail(at + ": texture", e);
    if (!TextureLibrary::Shared().Knows(name, &why)) {
        Log::Warning(source_ + ": " + at + ": texture \"" + name + "\": " + why +
                     "; it is drawn in its colour");
        return;
    }
    material.SetTextureName(Material::kMainTexture, name);
}

void SceneBuilder::CreateList(const json& document, const char* key, bool templates) {
    auto list = document.find(key);
    if (list == document.end()) return;
    if (!list->is_array()) {
        Fail(key, SceneJson::Expected("an array of objects", *list));
        return;
    }
    // List entries are roots: no parent, an empty path and depth 0, from which CreateChildren
    // counts.
    for (size_t i = 0; i < list->size(); ++i)
        CreateObject((*list)[i], nullptr, templates, "", Indexed(key, i), 0);
}

// Makes one object and then, through CreateChildren, everything below it. Until the name is known,
// errors use the position: the second child of "Car" is "Car/children[1]", and once its name
// proves valid it is "Car/Wheel".
void SceneBuilder::CreateObject(const json& data, GameObject* parent, bool isTemplate,
                                const std::string& parentPath, const std::string& label,
                                int depth) {
    std::string labelPath = Join(parentPath, label);
    if (!data.is_object()) {
        Fail(labelPath, SceneJson::Expected("an object", data));
        return;
    }
    std::string name = ValidName(data, labelPath);
    // A bad name still gets an object (under its label) so that everything below is checked.
    std::string where = name.empty() ? labelPath : Join(parentPath, name);
    GameObject& object = MakeObject(name.empty() ? label : name, parent, isTemplate, where);
    ApplySettings(data, object, where);
    CreateComponents(data, object, where);
    CreateChildren(data, object, isTemplate, where, depth);
}

// Returns an empty string after reporting a bad name, which is unambiguous because an empty name
// is itself refused. A slash is refused since Join uses it to separate the levels of a path.
std::string SceneBuilder::ValidName(const json& data, const std::string& labelPath) {
    auto name = data.find("name");
    if (name == data.end()) {
        Fail(labelPath, "missing \"name\"");
        return {};
    }
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        Fail(labelPath, "\"name\": " + SceneJson::Expected("a non-empty string", *name));
        return {};
    }
    const std::string& text = name->get_ref<const std::string&>();
    if (text.find('/') != std::string::npos) {
        Fail(labelPath, "name \"" + text + "\" contains '/'");
        return {};
    }
    return text;
}

GameObject& SceneBuilder::MakeObject(const std::string& name, GameObject* parent, bool isTemplate,
                                     const std::string& where) {
    // Only root templates need unique names, as these are the ones registered for lookup by name.
    // The check must come before AddTemplate below, or the template would find itself. A duplicate
    // is still created so that its contents get checked.
    if (isTemplate && !parent && refs_.FindTemplate(name))
        Fail(where, "a template named \"" + name + "\" already exists");
    GameObject& object =
        isTemplate ? world_.CreateTemplate(name, parent) : world_.CreateObject(name, parent);
    // Only roots are recorded for Build to destroy; it relies on their children going with them.
    // Children are not registered by name here either, but any object can be given an id.
    if (!parent) {
        made_.push_back(&object);
        if (isTemplate)
            refs_.AddTemplate(object);
        else
            refs_.AddRoot(object);
    }
    return object;
}

void SceneBuilder::ApplySettings(const json& data, GameObject& object, const std::string& where) {
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!IsKnown(it.key(), kObjectKeys)) Fail(where, "unknown key \"" + it.key() + "\"");
    // An id must be unique over all objects and templates of the document, since they share one
    // SceneReferences. On a clash AddId fills `holder`, which the message uses to say where the id
    // was first given.
    if (auto id = data.find("id"); id != data.end()) {
        std::string holder;
        if (!id->is_string() || id->get_ref<const std::string&>().empty())
            Fail(where, "\"id\": " + SceneJson::Expected("a non-empty string", *id));
        else if (!refs_.AddId(id->get<std::string>(), object, holder))
            Fail(where, "duplicate id \"" + id->get<std::string>() + "\" (also on " + holder + ")");
    }
    std::string error;
    if (auto tag = data.find("tag"); tag != data.end()) {
        std::string text;
        // The assignment keeps the reader's message for the else branch; an empty string means the
        // value was read.
        if (error = SceneJson::ReadString(*tag, text); error.empty())
            object.SetTag(text);
        else
            Fail(where, "\"tag\": " + error);
    }
    if (auto layer = data.find("layer"); layer != data.end()) {
        int value = 0;
        if (error = SceneJson::ReadInt(*layer, value); error.empty())
            object.SetLayer(value);
        else
            Fail(where, "\"layer\": " + error);
    }
    if (auto active = data.find("active"); active != data.end()) {
        bool value = true;
        // Inside the batch the object is not awake yet: this only records the flag.
        if (error = SceneJson::ReadBool(*active, value); error.empty())
            object.SetActive(value);
        else
            Fail(where, "\"active\": " + error);
    }
    ApplyPose(data, object, where);
}

// Each key stands alone: one that is absent or bad leaves that part of the transform as the object
// was created. The values are local, so a child's are relative to its parent.
void SceneBuilder::ApplyPose(const json& data, GameObject& object, const std::string& where) {
    Transform& transform = object.transform();
    Vector3 v;
    if (ReadVector3(data, "position", where, v)) transform.SetLocalPosition(v);
    if (ReadVector3(data, "rotation", where, v)) transform.SetLocalRotation(Quaternion::Euler(v));
    if (ReadVector3(data, "scale", where, v)) transform.SetLocalScale(v);
}

bool SceneBuilder::ReadVector3(const json& data, const char* key, const std::string& where,
                               Vector3& out) {
    auto value = data.find(key);
    if (value == data.end()) return false;
    // Needs no initial values, because it is read only after ReadFloats reports success.
    float v[3];
    std::string error = SceneJson::ReadFloats(*value, 3, v);
    if (!error.empty()) {
        Fail(where, "\"" + std::string(key) + "\": " + error);
        return false;
    }
    out = Vector3(v[0], v[1], v[2]);
    return true;
}

void SceneBuilder::CreateComponents(const json& data, GameObject& object,
                                    const std::string& where) {
    auto list = data.find("components");
    if (list == data.end()) return;
    if (!list->is_array()) {
        Fail(where, "\"components\": " + SceneJson::Expected("an array", *list));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) CreateComponent((*list)[i], object, where, i);
}

// Checks run from the outside in, each making the next one possible: an object, a "type", a
// string, a known type, a type that can be created. A failure skips this component alone, and the
// others in the list are still made. Until the type is known, errors give the index, such as "Car:
// components[2]".
void SceneBuilder::CreateComponent(const json& data, GameObject& object,
                                   const std::string& objectPath, size_t index) {
    std::string where = objectPath + ": " + Indexed("components", index);
    if (!data.is_object()) return Fail(where, SceneJson::Expected("an object", data));
    auto typeName = data.find("type");
    if (typeName == data.end()) return Fail(where, "missing \"type\"");
    if (!typeName->is_string())
        return Fail(where, "\"type\": " + SceneJson::Expected("a component type name", *typeName));
    const std::string& name = typeName->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (!type) return Fail(where, "unknown component type \"" + name + "\"");
    // Refused because ApplyPose already sets the object's own transform; comparing addresses works
    // as long as the registry and TypeOf share one TypeInfo per type.
    if (type == &TypeOf<Transform>())
        return Fail(where, "the transform is set with \"position\", \"rotation\" and \"scale\"");
    if (!type->create) return Fail(where, "component type " + name + " cannot be created");
    // From here on errors name the component by its type.
    std::string typeWhere = objectPath + ": " + name;
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!IsKnown(it.key(), kComponentKeys)) Fail(typeWhere, "unknown key \"" + it.key() + "\"");
    // From here nothing turns back: a bad "enabled" is reported, but the fields are still queued
    // so that they are checked too.
    Component& component = object.AddComponent(*type);
    if (auto enabled = data.find("enabled"); enabled != data.end()) {
        bool value = true;
        std::string error = SceneJson::ReadBool(*enabled, value);
        if (error.empty())
            component.SetEnabled(value);
        else
            Fail(typeWhere, "\"enabled\": " + error);
    }
    if (auto fields = data.find("fields"); fields != data.end())
        QueueFields(*fields, component, objectPath);
}

// Checks only that the fields exist; their values wait for SetFields, as a value may refer to an
// object further down the document. Fields are queued in the JSON library's key order, which is
// alphabetical by default, so a setter must not count on the order written in the file.
void SceneBuilder::QueueFields(const json& fields, Component& component,
                               const std::string& objectPath) {
    const TypeInfo& type = component.Type();
    if (!fields.is_object())
        return Fail(objectPath + ": " + type.name,
                    "\"fields\": " + SceneJson::Expected("an object", fields));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        std::string where = objectPath + ": " + type.name + "." + it.key();
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            Fail(where, "unknown field");
            continue;
        }
        // Stores the address of the JSON value, not a copy.
        pending_.push_back(PendingField{&component, field, &it.value(), where});
    }
}

void SceneBuilder::CreateChildren(const json& data, GameObject& object, bool isTemplate,
                                  const std::string& where, int depth) {
    auto list = data.find("children");
    if (list == data.end()) return;
    if (!list->is_array()) {
        Fail(where, "\"children\": " + SceneJson::Expected("an array of objects", *list));
        return;
    }
    // Roots are at depth 0, so the deepest object allowed is at 99, which makes 100 levels. An
    // object there is refused a "children" array even if it is empty, as the test comes before the
    // loop.
    if (depth + 1 >= kMaxDepth) {
        Fail(where, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i)
        CreateObject((*list)[i], &object, isTemplate, where, Indexed("children", i), depth + 1);
}

// Works through the queue once all objects and templates exist. Two steps can fail: the reader,
// which is given the error list and returns false when the JSON does not fit the field, and the
// setter, which returns a message. Either way the remaining fields are still tried.
void SceneBuilder::SetFields() {
    SceneValueReader reader(refs_, errors_);
    for (const PendingField& pending : pending_) {
        // The source is put in front here because these errors go to the list without passing
        // through Fail.
        std::string where = source_ + ": " + pending.where;
        Value value;
        if (!reader.Read(*pending.field, *pending.data, where, value)) continue;
        std::string error = pending.field->set(*pending.component, value);
        if (!error.empty()) errors_.push_back(where + ": " + error);
    }
}

}  // namespace engine
