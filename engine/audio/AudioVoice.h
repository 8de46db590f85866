#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;
class AudioSource;

// One sound a source is making right now: everything a mixer needs to pull its samples.
struct AudioVoice {
    const AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> clip;
    bool oneShot = false;
    // source volume x listener volume x its group's volume x one-shot scale; 0 while muted.
    float volume = 0.0f;
    float pitch = 1.0f;
    double time = 0.0;  // seconds into the clip
    bool loop = false;
    // How long the sound fades out when it goes, and its source's next clip fades in.
    float crossfadeSeconds = 0.0f;
    bool paused = false;  // the source's own pause or the listener's
    Vector3 position;
    float spatialBlend = 0.0f;  // 0 plays flat, 1 fully placed at `position`
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

}  // namespace engine
