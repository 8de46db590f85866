#pragma once

namespace engine {

// The limbs an inverse-kinematics pass can place.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

inline constexpr int kAvatarIKGoalCount = 4;

}  // namespace engine
