/*
 * Looks up what components refer to by name (materials, scenes, animator controllers and figure
 * models) and reports each name that has no match. Check walks the world, reads string and
 * list-of-string fields through reflection and picks the test from the lower-cased field name;
 * controllers and models are tested by component type instead. Tags are not judged here, only
 * gathered into the caller's map. The object keeps references to the material set and the build
 * order, so both must outlive it.
 */
#include "tools/contentcheck/NamedReferenceCheck.h"

#include <algorithm>
#include <cctype>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/render/FigureModelLibrary.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/BuildOrder.h"
#include "tools/contentcheck/WorldWalk.h"

namespace contentcheck {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The size test comes first so that the subtraction cannot wrap round when the text is shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Expects a name already in lower case: "trailMaterialName" arrives as "trailmaterialname" and
// matches, "materialCount" does not.
bool IsMaterialField(const std::string& lowerName) {
    return lowerName == "material" || EndsWith(lowerName, "materialname");
}

bool IsTagField(const std::string& lowerName) {
    return EndsWith(lowerName, "tag") || EndsWith(lowerName, "tags");
}

// The field's strings: one for a string field, each element of a list of strings.
std::vector<std::string> Strings(const engine::FieldInfo& field, const engine::Component& c) {
    std::vector<std::string> out;
    // Held in a local so that the pointers TryAs returns stay usable through the loop below.
    const engine::Value value = field.get(c);
    if (const auto* s = value.TryAs<std::string>()) {
        // Empty strings are dropped, so a field left blank is not reported as a missing name.
        if (!s->empty()) out.push_back(*s);
    } else if (const auto* list = value.TryAs<engine::ValueList>()) {
        for (const engine::Value& element : *list)
            if (const auto* e = element.TryAs<std::string>(); e && !e->empty()) out.push_back(*e);
    }
    return out;
}

}  // namespace

void NamedReferenceCheck::Check(const engine::World& world, std::vector<ContentProblem>& out,
                                std::map<std::string, Place>& comparedTags) const {
    // The template flag is ignored, so references in templates and inactive objects are checked
    // too.
    WorldWalk::Each(world, [&](engine::GameObject& object, bool) {
        for (const auto& component : object.components()) {
            if (component->destroyed()) continue;
            const engine::TypeInfo& type = component->Type();
            for (const engine::FieldInfo* field : type.AllFields()) {
                const bool strings = field->kind == engine::FieldKind::String ||
                                     (field->kind == engine::FieldKind::List &&
                                      field->elementKind == engine::FieldKind::String);
                if (!strings) continue;
                const std::string lower = Lower(field->name);
                const std::string member = type.name + "." + field->name;
                for (const std::string& name : Strings(*field, *component)) {
                    // The three tests do not exclude each other: a field called
                    // "sceneMaterialName" is looked up both as a material and as a scene. A list
                    // yields one problem for each element that fails.
                    if (IsMaterialField(lower) && !materials_.contains(name))
                        out.push_back({scene_, object.Path(),
                                       member + " names material \"" + name +
                                           "\", which the scene does not define",
                                       ""});
                    if (lower.find("scene") != std::string::npos && order_.IndexOf(name) < 0)
                        out.push_back({scene_, object.Path(),
                                       member + " names scene \"" + name +
                                           "\", which is not in the build order",
                                       ""});
                    // try_emplace keeps the place stored first, so a tag met again, even in a
                    // later call with the same map, does not move it.
                    if (IsTagField(lower))
                        comparedTags.try_emplace(name,
                                                 Place{scene_, object.Path() + ": " + member});
                }
            }
            // An empty controller name is accepted as no controller.
            const auto* animator = dynamic_cast<const engine::Animator*>(component.get());
            if (animator && !animator->controllerName.empty() &&
                !engine::AnimatorControllerLibrary::Shared().Find(animator->controllerName))
                out.push_back({scene_, object.Path(),
                               "Animator.controllerName names controller \"" +
                                   animator->controllerName + "\", which is not registered",
                               ""});
            // Unlike the controller name, the model is looked up even when it is empty.
            const auto* figure = dynamic_cast<const engine::FigureRenderer*>(component.get());
            if (figure && !engine::FigureModelLibrary::Shared().Find(figure->model))
                out.push_back({scene_, object.Path(),
                               "FigureRenderer.model names model \"" + figure->model +
                                   "\", which is not a figure model",
                               ""});
        }
    });
}

}  // namespace contentcheck
