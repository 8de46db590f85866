/*
 * Keeps shared controllers in one process-wide table keyed by their own names, so that a name can
 * be turned into a controller.
 */
#include "engine/animation/AnimatorControllerLibrary.h"

#include "engine/animation/AnimatorController.h"

namespace engine {

AnimatorControllerLibrary& AnimatorControllerLibrary::Shared() {
    static AnimatorControllerLibrary library;
    return library;
}

void AnimatorControllerLibrary::Register(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    // Copied out first, since the next statement moves from the pointer that owns the name.
    std::string name = controller->name();
    controllers_[std::move(name)] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(
    std::string_view name) const {
    // The map is keyed by std::string, so the view is copied for the lookup.
    auto it = controllers_.find(std::string(name));
    return it == controllers_.end() ? nullptr : it->second;
}

bool AnimatorControllerLibrary::Remove(std::string_view name) {
    return controllers_.erase(std::string(name)) > 0;
}

}  // namespace engine
