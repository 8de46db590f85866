#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/DirectorWrapMode.h"
#include "engine/animation/PlayState.h"
#include "engine/animation/TimelineClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a timeline (a cut-scene) of `duration` seconds in game time: it does not move at a
// time scale of 0. Time moves in Update, from the frame after Play. The only tracks are
// activation clips; the rest of a cut-scene is driven by the objects it switches on.
class PlayableDirector : public Component {
  public:
    using StoppedListener = std::function<void(PlayableDirector&)>;

    std::string timelineAsset;  // the timeline's name, for the transcript and content
    float duration = 0.0f;      // seconds
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    bool playOnAwake = true;  // plays whenever the director becomes enabled

    void Play();  // from the current time; a stopped director starts at 0
    void Pause();
    void Resume() { Play(); }
    // Back to time 0; tells the stopped listeners when it was playing or paused. Objects of
    // activation clips return to the active state they had when playing began.
    void Stop();
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    float time() const { return static_cast<float>(static_cast<double>(timeMicros_) * 1e-6); }
    void SetTime(float seconds);

    void AddActivation(GameObject& target, float start, float end);
    const std::vector<TimelineClip>& activations() const { return activations_; }

    // Returns an id for RemoveStoppedListener.
    int AddStoppedListener(StoppedListener listener);
    void RemoveStoppedListener(int id);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ApplyActivations();
    void RestoreActivations();
    bool holdingAtEnd() const;
    int64_t durationMicros() const;

    PlayState state_ = PlayState::Stopped;
    int64_t timeMicros_ = 0;  // whole microseconds, as the world counts, so the end is exact
    int64_t playFrame_ = -1;
    std::vector<TimelineClip> activations_;
    std::vector<bool> activeBeforePlay_;
    struct Listener {
        int id;
        StoppedListener call;
    };
    std::vector<Listener> stoppedListeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
