#pragma once

namespace engine {

class GameObject;

// An activation track's clip: while the director plays (or is paused), `target` is active
// exactly when start <= time < end (a clip reaching the end of a held timeline stays on).
struct TimelineClip {
    GameObject* target = nullptr;
    float start = 0.0f;
    float end = 0.0f;
};

}  // namespace engine
