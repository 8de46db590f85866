#pragma once

namespace engine {

// Implemented by components that place limbs: after each evaluation the animator calls
// OnAnimatorIK on every enabled component of its own object that derives from this.
class AnimatorIKReceiver {
  public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
