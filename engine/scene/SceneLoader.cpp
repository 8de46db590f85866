// Scene files: one JSON document per scene (docs/SCENES.md has the long form).
//
// {
//   "objects":   [ OBJECT, ... ],   // the scene's root objects, in order (required, may be empty)
//   "templates": [ OBJECT, ... ]    // optional; each root becomes a template (CreateTemplate),
//                                   // found by name (FindTemplate), copied (Instantiate)
// }
// OBJECT = {
//   "name": "Canvas",               // required, non-empty, no '/'
//   "id": "menu",                   // optional, unique in the file; referenced as "#menu"
//   "tag": "Untagged", "layer": 0, "active": true,              // optional, these defaults
//   "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],  // local
//   "components": [ { "type": "Button", "enabled": true, "fields": { "interactable": false } } ],
//   "children": [ OBJECT, ... ]
// }
// Field values, by the field's kind:
//   bool: true/false; int (and enums): a JSON integer (a float with a fraction is refused);
//   float: any number; string; vector2/3/4: arrays of 2/3/4 numbers;
//   quaternion: Euler degrees [x, y, z] or {"quaternion": [x, y, z, w]};
//   color: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA";
//   list: an array of the element kind;
//   object / component reference: null, {"ref": "Root/Child"} (a path whose first part names a
//     root object of this file, or else a template root), {"ref": "#id"}, or {"template": "Name"};
//     "component": "Type" picks a component of that object. A component field looks up its own
//     type when "component" is absent; a given "component" must be or derive from it.
//   call list: [ {"target": "Path or #id", "component": "Type", "method": "Name", "arg": ...} ];
//     the method must exist on the type and "arg" must fit its argument (absent for none,
//     an int, float, bool or string, or a reference object as above).
// In a file, {"include": "part.json"} in any object list splices in that fragment's objects
// (and templates); fragments sit in the scene's folder or below it (SceneIncludes).
// Unknown keys are errors (they are usually typos). Every error is one line,
// "<file>: <object path>: <Type>.<field>: <message>", with the parts that do not apply left out.
//
// Loading makes every object and component first, then resolves references and sets fields,
// all inside one activation batch: no Awake runs before the whole scene is wired. A scene with
// any error is destroyed again before the batch ends, so none of it ever wakes.

#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneIncludes.h"

namespace engine {

namespace {

// The parser's message carries the line and column (a number too large for a double is reported
// without them, but quoted); its "[json.exception...]" prefix does not help the reader.
std::string SyntaxError(std::string_view source, const nlohmann::json::exception& e) {
    std::string message = e.what();
    auto prefixEnd = message.find("] ");
    if (message.starts_with("[json.exception.") && prefixEnd != std::string::npos)
        message = message.substr(prefixEnd + 2);
    return std::string(source) + ": " + message;
}

bool Parse(std::string_view text, std::string_view source, nlohmann::json& document,
           std::vector<std::string>& errors) {
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(SyntaxError(source, e));
        return false;
    }
    return true;
}

}  // namespace

bool SceneLoader::LoadFile(World& world, const std::filesystem::path& file,
                           std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": cannot open the scene file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        errors.push_back(file.string() + ": cannot read the scene file");
        return false;
    }
    nlohmann::json document;
    if (!Parse(text.str(), file.string(), document, errors)) return false;
    // Fragments must live in the scene's own folder or below it.
    if (!SceneIncludes::Expand(document, file, file.parent_path(), errors)) return false;
    return SceneBuilder(world, file.string(), errors).Build(document);
}

bool SceneLoader::LoadText(World& world, std::string_view json, std::string_view sourceName,
                           std::vector<std::string>& errors) {
    nlohmann::json document;
    if (!Parse(json, sourceName, document, errors)) return false;
    return SceneBuilder(world, std::string(sourceName), errors).Build(document);
}

}  // namespace engine
