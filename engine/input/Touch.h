#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

// One finger on the screen as seen in the current frame. Positions are screen points, origin
// bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame; zero in the Began frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
