#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

// The sounds of the town made in code: a car's engine (two loops at idle pitch, a plain one
// and a harder one under load, which a car's sounds pitch up and blend), tyres squealing (a
// loop), the horn (a loop held with the button), a step on the pavement (two, left and right)
// and a dog's bark. Loops hold a whole number of every cycle in them, so they meet themselves.
class WorldSounds {
  public:
    static constexpr const char* kEngine = "car_engine";
    static constexpr const char* kEngineLoad = "car_engine_load";
    static constexpr const char* kTyreSqueal = "tyre_squeal";
    static constexpr const char* kFootstepLeft = "footstep_left";
    static constexpr const char* kFootstepRight = "footstep_right";
    // The engine loops' firing note at a pitch of 1 (idle); a car's sounds pitch it from there.
    static constexpr float kEngineIdleHz = 40.0f;

    // (Re)registers the clips above; safe to call again.
    static void Register();

    static std::shared_ptr<const engine::AudioClip> Engine(const char* name, bool underLoad);
    static std::shared_ptr<const engine::AudioClip> TyreSqueal(const char* name);
    static std::shared_ptr<const engine::AudioClip> Horn(const char* name);
    static std::shared_ptr<const engine::AudioClip> Footstep(const char* name, bool right);
    // The interface's click: a short, soft tick, well under the music.
    static std::shared_ptr<const engine::AudioClip> Click(const char* name);
    // Two yaps, the second a little lower; `pitch` is the voice's note in Hz.
    static std::shared_ptr<const engine::AudioClip> Bark(const char* name, float pitch);
};
