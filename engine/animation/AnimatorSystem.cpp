/*
 * Runs the registered animators in the order they were added, and keeps that list usable while
 * their callbacks change it.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimatorSystem::EndFrame() {
    float delta = static_cast<float>(static_cast<double>(world().time().deltaMicros) * 1e-6);
    // Behaviours may enable or disable animators; new ones wait for the next frame.
    evaluating_ = true;
    // The count is fixed up front, and indices are used because an Add during the loop may
    // reallocate the vector.
    size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* animator = animators_[i]) animator->Evaluate(delta);
    evaluating_ = false;
    std::erase(animators_, nullptr);
}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    // Erasing here would shift later animators down and make the loop skip one, so EndFrame drops
    // the holes afterwards.
    if (evaluating_)
        *it = nullptr;
    else
        animators_.erase(it);
}

}  // namespace engine
