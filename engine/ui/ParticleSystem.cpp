/*
 * Keeps the play state and clocks of a particle effect. Play, Stop and Pause go through
 * ForSelfAndChildren to the private per-system versions, while Update advances just its own
 * system. age_ runs on from the start and decides when a one-shot ends; time_ is the place inside
 * the current cycle.
 */
#include "engine/ui/ParticleSystem.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace engine {

template <class Fn>
void ParticleSystem::ForSelfAndChildren(Fn&& fn) {
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play() {
    ForSelfAndChildren([](ParticleSystem& s) { s.PlaySelf(); });
}
void ParticleSystem::Stop() {
    ForSelfAndChildren([](ParticleSystem& s) { s.StopSelf(); });
}
void ParticleSystem::Pause() {
    ForSelfAndChildren([](ParticleSystem& s) { s.PauseSelf(); });
}

void ParticleSystem::PlaySelf() {
    // Pausing leaves playing_ set and both clocks untouched, so clearing the flag is enough to
    // resume. Restarting from zero takes a Stop first.
    if (paused_) {  // resumes where it paused
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    age_ = 0.0f;
}

void ParticleSystem::StopSelf() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    age_ = 0.0f;
}

void ParticleSystem::PauseSelf() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) burstCount_ += count;
}

bool ParticleSystem::isEmitting() const {
    return isPlaying() && (loop || age_ < duration);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, so a child's own playOnAwake still decides for the child.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
    if (!isPlaying()) return;
    const float dt = static_cast<float>(world().time().deltaMicros * 1e-6);
    age_ += dt;
    if (loop) {
        // With duration 5, a time_ of 4.9 and a step of 0.2 wrap to 0.1. A zero duration is kept
        // away from fmod, which would return NaN.
        time_ = duration > 0.0f ? std::fmod(time_ + dt, duration) : 0.0f;
        return;
    }
    time_ = age_ < duration ? age_ : duration;
    // With duration 5 and startLifetime 5, emitting ends at age 5, time_ holds at 5, and the
    // system stops at age 10.
    if (age_ >= duration + startLifetime) StopSelf();
}

HT_REFLECT(ParticleSystem, Component) {
    type.Field("duration", &ParticleSystem::duration);
    type.Field("loop", &ParticleSystem::loop);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("startLifetime", &ParticleSystem::startLifetime);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field("startSize", &ParticleSystem::startSize);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("emissionRate", &ParticleSystem::emissionRate);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Method("Play", &ParticleSystem::Play);
    type.Method("Stop", &ParticleSystem::Stop);
    type.Method("Pause", &ParticleSystem::Pause);
    type.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace engine
