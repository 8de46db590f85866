/*
 * Walks the objects of a world and reports each image whose icon name the UI does not know; images
 * that name no icon are passed over.
 */
#include "tools/contentcheck/IconNameCheck.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiIconNames.h"
#include "tools/contentcheck/WorldWalk.h"

namespace contentcheck {

void IconNameCheck::Check(const std::string& scene, const engine::World& world,
                          std::vector<ContentProblem>& out) {
    WorldWalk::Each(world, [&](engine::GameObject& object, bool) {
        for (const engine::Image* image : object.GetComponents<engine::Image>()) {
            const std::string name(engine::UiIconNames::IconOf(*image));
            if (name.empty() || engine::UiIconNames::Known(name)) continue;
            // Two such images on one object can give problems of equal key, which
            // ContentCheck::Run later reduces to one.
            out.push_back(
                {scene, object.Path(), "Image names the unknown icon \"" + name + "\"", ""});
        }
    });
}

}  // namespace contentcheck
