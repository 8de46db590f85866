#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}
class CarController;

// The car the player drives, as heard from its seat: the engine's two loops pitched by the
// engine's speed (so each gear change drops the note) and blended from the plain loop to the
// harder one by the throttle, and the tyres squealing while the car reports a drift, fading in
// and out. It sits on an object of its own and follows whichever car the player is in; a car
// nobody drives is quiet.
class CarSounds : public engine::Component {
  public:
    static constexpr float kIdleRpm = 800.0f;
    static constexpr float kRedlineRpm = 6500.0f;

    engine::AudioSource* engine = nullptr;      // loops the plain engine
    engine::AudioSource* engineLoad = nullptr;  // loops the engine under load
    engine::AudioSource* squeal = nullptr;      // loops the tyres
    float idleVolume = 0.35f;
    float fullVolume = 0.75f;
    float redlinePitch = 3.4f;   // of the loops' idle note
    float pitchPerGear = 0.05f;  // a higher gear sounds a little higher at the same share
    float squealVolume = 0.55f;
    float squealFadeIn = 0.08f;     // seconds from silent to full
    float squealFadeOut = 0.3f;     // seconds from full to silent
    float squealFullSpeed = 25.0f;  // km/h from which a slide squeals at full volume

    // The loops' pitch for an engine at `rpm` in `gear` (-1 reverse, 0 neutral).
    static float EnginePitch(float rpm, int gear, float redlinePitch, float pitchPerGear);
    // `level` moved towards `target` at 1 / `fadeIn` (up) or 1 / `fadeOut` (down) per second.
    static float Fade(float level, float target, float dt, float fadeIn, float fadeOut);

    CarController* car() const { return car_; }
    float squealLevel() const { return squealLevel_; }

    void Update() override;

  private:
    void FollowPlayerCar();
    void RunEngine(float dt);
    void RunSqueal(float dt);

    CarController* car_ = nullptr;  // found again every frame; kept only to see a change
    float throttle_ = 0.0f;         // smoothed, so the timbre does not jump with a key
    int reportsSeen_ = 0;
    float squealLevel_ = 0.0f;
};
