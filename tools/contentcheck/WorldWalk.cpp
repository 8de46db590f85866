#include "tools/contentcheck/WorldWalk.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace contentcheck {

namespace {

void Walk(engine::GameObject& object, bool inTemplate, const WorldWalk::Visit& visit) {
    if (object.destroyed()) return;
    visit(object, inTemplate);
    for (engine::GameObject* child : object.children()) Walk(*child, inTemplate, visit);
}

}  // namespace

void WorldWalk::Each(const engine::World& world, const Visit& visit) {
    // Copy: a visit must not be disturbed by objects made on the way.
    const std::vector<engine::GameObject*> roots = world.roots();
    for (engine::GameObject* root : roots)
        Walk(*root, world.FindTemplate(root->name()) == root, visit);
}

}  // namespace contentcheck
