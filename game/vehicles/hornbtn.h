#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

// The horn button: sounds while held.
class hornbtn : public engine::Component {
  public:
    engine::AudioSource* horn = nullptr;

    void playhorn();
    void stophorn();
};
