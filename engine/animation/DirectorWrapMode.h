#pragma once

namespace engine {

// What a director does when its time reaches the timeline's end.
enum class DirectorWrapMode {
    Hold = 0,  // stays on the last frame, still playing, until stopped
    Loop = 1,  // starts over
    None = 2,  // stops (time back to 0) and tells its stopped listeners
};

}  // namespace engine
