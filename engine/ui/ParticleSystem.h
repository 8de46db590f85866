#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A particle effect. Headless runs keep its play state and clock, not the particles: a
// playing system emits for `duration` seconds of game time (forever when looping) and counts
// as playing until the last particle's lifetime has run out. Play, Stop and Pause act on the
// child systems too.
class ParticleSystem final : public Component {
  public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float emissionRate = 10.0f;  // particles per second
    int maxParticles = 1000;

    void Play();
    void Stop();
    void Pause();
    // Releases `count` particles at once (bursts).
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const;
    float time() const { return time_; }  // into the current cycle
    int burstCount() const { return burstCount_; }

    void OnEnable() override;
    void Update() override;

  private:
    template <class Fn>
    void ForSelfAndChildren(Fn&& fn);
    void PlaySelf();
    void StopSelf();
    void PauseSelf();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float age_ = 0.0f;  // since Play, for the end of a one-shot
    int burstCount_ = 0;
};

}  // namespace engine
