/*
 * Moves a microsecond clock through a timeline and switches clip targets on and off to match it.
 * Play records the targets' active states, Update advances the clock and applies the wrap mode,
 * and Stop puts the recorded states back before it calls the listeners. Recorded states pair with
 * clips by index, so the two lists must keep the same order.
 */
#include "engine/animation/PlayableDirector.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

namespace engine {

void PlayableDirector::Play() {
    if (state_ == PlayState::Playing) return;
    // Only a fresh start records the states. On resuming from a pause the targets already carry
    // the timeline's changes, and recording those would lose the originals.
    if (state_ == PlayState::Stopped) {
        activeBeforePlay_.clear();
        for (const TimelineClip& clip : activations_)
            activeBeforePlay_.push_back(clip.target && clip.target->activeSelf());
    }
    state_ = PlayState::Playing;
    // Update skips this frame, so the first step of time comes on the next one.
    playFrame_ = Time::frameCount();
    ApplyActivations();
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Set before targets and listeners are called, so that a Stop from one of them returns at once
    // and a listener can call Play again.
    state_ = PlayState::Stopped;
    timeMicros_ = 0;
    RestoreActivations();
    // Listeners may add or remove listeners; call the ones present now.
    std::vector<Listener> listeners = stoppedListeners_;
    for (const Listener& listener : listeners) listener.call(*this);
}

void PlayableDirector::SetTime(float seconds) {
    // Negative times become 0, but times past the end are kept until Update applies the wrap mode.
    timeMicros_ = std::max<int64_t>(0, std::llround(static_cast<double>(seconds) * 1e6));
    if (state_ != PlayState::Stopped) ApplyActivations();
}

void PlayableDirector::AddActivation(GameObject& target, float start, float end) {
    activations_.push_back(TimelineClip{&target, start, end});
    if (state_ == PlayState::Stopped) return;
    // Puts the new target's state at its clip's index; RestoreActivations would otherwise pair it
    // with another clip.
    activeBeforePlay_.resize(activations_.size() - 1);
    activeBeforePlay_.push_back(target.activeSelf());
    ApplyActivations();
}

int PlayableDirector::AddStoppedListener(StoppedListener listener) {
    int id = nextListenerId_++;
    stoppedListeners_.push_back(Listener{id, std::move(listener)});
    return id;
}

void PlayableDirector::RemoveStoppedListener(int id) {
    std::erase_if(stoppedListeners_, [id](const Listener& l) { return l.id == id; });
}

bool PlayableDirector::holdingAtEnd() const {
    return extrapolationMode == DirectorWrapMode::Hold && timeMicros_ >= durationMicros();
}

int64_t PlayableDirector::durationMicros() const {
    return std::max<int64_t>(0, std::llround(static_cast<double>(duration) * 1e6));
}

void PlayableDirector::ApplyActivations() {
    bool holding = holdingAtEnd();
    float t = time();
    for (const TimelineClip& clip : activations_) {
        if (!clip.target || clip.target->destroyed()) continue;
        // The end is exclusive except when holding: with a duration of 5, a clip from 3 to 5 stays
        // on at t = 5.
        bool inside = t >= clip.start && (t < clip.end || (holding && clip.end >= duration));
        if (clip.target->activeSelf() != inside) clip.target->SetActive(inside);
    }
}

void PlayableDirector::RestoreActivations() {
    for (size_t i = 0; i < activations_.size() && i < activeBeforePlay_.size(); ++i) {
        GameObject* target = activations_[i].target;
        if (target && !target->destroyed() && target->activeSelf() != activeBeforePlay_[i])
            target->SetActive(activeBeforePlay_[i]);
    }
    activeBeforePlay_.clear();
}

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing || playFrame_ == Time::frameCount()) return;
    timeMicros_ += world().time().deltaMicros;
    int64_t end = durationMicros();
    if (timeMicros_ >= end) {
        switch (extrapolationMode) {
            case DirectorWrapMode::Hold:
                timeMicros_ = end;
                break;
            case DirectorWrapMode::Loop:
                // Carries the overshoot into the next round: 2016000 with an end of 2000000 gives
                // 16000. A zero duration must not reach the modulo.
                timeMicros_ = end > 0 ? timeMicros_ % end : 0;
                break;
            case DirectorWrapMode::None:
                Stop();
                // Applying the clips after Stop would undo the states it has just restored.
                return;
        }
    }
    ApplyActivations();
}

void PlayableDirector::OnEnable() {
    if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() {
    // Disabling a playing or paused director therefore restores its targets and calls the stopped
    // listeners too.
    Stop();
}

HT_REFLECT(PlayableDirector, Component) {
    type.Field("timelineAsset", &PlayableDirector::timelineAsset);
    type.Field("duration", &PlayableDirector::duration);
    type.Field("extrapolationMode", &PlayableDirector::extrapolationMode);
    type.Field("playOnAwake", &PlayableDirector::playOnAwake);
    type.Method("Play", &PlayableDirector::Play);
    type.Method("Pause", &PlayableDirector::Pause);
    type.Method("Resume", &PlayableDirector::Resume);
    type.Method("Stop", &PlayableDirector::Stop);
}

}  // namespace engine
