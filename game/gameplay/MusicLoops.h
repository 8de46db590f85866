#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

// The game's two music loops, made in code: a calm one for the menus and a livelier one for
// the town. Each is four bars of chords, a bass line, a plucked melody and soft drums, and
// ends exactly where it starts.
class MusicLoops {
  public:
    static std::shared_ptr<const engine::AudioClip> Menu(const char* name);
    static std::shared_ptr<const engine::AudioClip> Gameplay(const char* name);
};
