#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the camera. The volume and pause are global to the
// current world (every source is affected) and outlive scene loads.
class AudioListener : public Component {
  public:
    // 0..1, multiplies every source; 1 when no world is running.
    static float volume();
    static void SetVolume(float volume);
    // While paused every source holds its place, except those that ignore the pause.
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
