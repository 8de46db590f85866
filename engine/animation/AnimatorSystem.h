#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/WorldService.h"

namespace engine {

class Animator;

// Evaluates every enabled animator once a frame, after LateUpdate, with the frame's scaled
// delta time.
class AnimatorSystem final : public WorldService {
  public:
    explicit AnimatorSystem(World& world) : WorldService(world) {}

    void EndFrame() override;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t count() const { return animators_.size(); }

  private:
    std::vector<Animator*> animators_;  // null holes while evaluating
    bool evaluating_ = false;
};

}  // namespace engine
