#pragma once

#include <optional>

namespace engine {

// What the window itself reported while its events were pumped.
struct WindowEvents {
    bool closeRequested = false;
    std::optional<bool> focused;  // set when the focus changed: the latest state
    bool resized = false;
    bool fullscreenToggled = false;  // F11 was pressed (an odd number of times)
};

}  // namespace engine
