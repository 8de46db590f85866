#pragma once

namespace engine {

// Where a finger is in its life: every touch reports Began once, then Moved or Stationary
// each frame, and Ended or Canceled once before it disappears.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

}  // namespace engine
