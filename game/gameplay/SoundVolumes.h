#pragma once

#include "engine/core/Component.h"

// Applies the player's sound and music settings to everything the game plays, every frame, so
// a change in a settings panel is heard at once: effects (every source that is not music, the
// engine and the dog's barks too) follow the sound switch, music follows the music switch. The
// music slider keeps setting the music source's own volume on top.
class SoundVolumes : public engine::Component {
  public:
    void Update() override;
};
