/*
 * Drives the engine and tyre sounds of whichever car the player has now. Each frame it first finds
 * that car, then sets the engine sources from revs, gear and throttle, then the squeal from drift
 * reports. The car lookup must come first, because it resets the squeal state the last step reads.
 * Throttle and squeal are smoothed over time so that the volumes do not jump.
 */
#include "game/vehicles/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "packages/vehicle/CarController.h"

using engine::Mathf;

HT_REFLECT(CarSounds, engine::Component) {
    using M = CarSounds;
    type.Field("engine", &M::engine);
    type.Field("engineLoad", &M::engineLoad);
    type.Field("squeal", &M::squeal);
    type.Field("idleVolume", &M::idleVolume);
    type.Field("fullVolume", &M::fullVolume);
    type.Field("redlinePitch", &M::redlinePitch);
    type.Field("pitchPerGear", &M::pitchPerGear);
    type.Field("squealVolume", &M::squealVolume);
    type.Field("squealFadeIn", &M::squealFadeIn);
    type.Field("squealFadeOut", &M::squealFadeOut);
    type.Field("squealFullSpeed", &M::squealFullSpeed);
}

namespace {

constexpr float kThrottleResponse = 6.0f;  // per second

// Acts only when the state has to change, so it can be called every frame without restarting a
// sound that is already playing.
void Hold(engine::AudioSource* source, bool playing) {
    if (!source) return;
    if (playing && !source->isPlaying()) source->Play();
    if (!playing && source->isPlaying()) source->Stop();
}

}  // namespace

// Revs are clamped to the idle-to-redline range, and first gear or lower adds nothing. Halfway up
// the range in gear 3, with a redline pitch of 2 and 0.1 per gear, the result is 1 + 0.5 + 0.2 =
// 1.7.
float CarSounds::EnginePitch(float rpm, int gear, float redlinePitch, float pitchPerGear) {
    const float share = Mathf::Clamp01((rpm - kIdleRpm) / (kRedlineRpm - kIdleRpm));
    return 1.0f + share * (redlinePitch - 1.0f) +
           pitchPerGear * static_cast<float>(std::max(gear - 1, 0));
}

// The fade times are seconds for a full 0 to 1 change: with dt 0.1 and a fade of 0.5 the level
// moves by 0.2. It stops at the target, and the 1 ms floor avoids dividing by zero.
float CarSounds::Fade(float level, float target, float dt, float fadeIn, float fadeOut) {
    if (level < target) return std::min(target, level + dt / std::max(fadeIn, 1e-3f));
    return std::max(target, level - dt / std::max(fadeOut, 1e-3f));
}

void CarSounds::Update() {
    const float dt = engine::Time::deltaTime();
    FollowPlayerCar();
    RunEngine(dt);
    RunSqueal(dt);
}

void CarSounds::FollowPlayerCar() {
    CarController* found = CarController::FindPlayerCar(world());
    if (found == car_) return;
    car_ = found;
    // Start from the new car's own count, or its earlier reports would sound as a skid at once.
    reportsSeen_ = car_ ? car_->driftReports : 0;
    squealLevel_ = 0.0f;
}

void CarSounds::RunEngine(float dt) {
    const bool running = car_ && car_->engineRunning;
    Hold(engine, running);
    Hold(engineLoad, running);
    if (!running) {
        throttle_ = 0.0f;
        return;
    }
    // At 60 frames per second this closes a tenth of the gap each frame. The clamp stops frames
    // longer than 1/6 s from overshooting the input.
    throttle_ += (car_->throttleInput - throttle_) * Mathf::Clamp01(dt * kThrottleResponse);
    const float rpm = car_->engineRpm();
    const float share = Mathf::Clamp01((rpm - kIdleRpm) / (kRedlineRpm - kIdleRpm));
    const float pitch = EnginePitch(rpm, car_->currentGear(), redlinePitch, pitchPerGear);
    const float level = Mathf::Lerp(idleVolume, fullVolume, 0.5f * share + 0.5f * throttle_);
    if (engine) {
        engine->pitch = pitch;
        // The two sources crossfade with the throttle: released, this one plays at the full level
        // and the load sound at 0.15 of it; fully pressed, they play at 0.4 and 1.0.
        engine->SetVolume(level * (1.0f - 0.6f * throttle_));
    }
    if (engineLoad) {
        engineLoad->pitch = pitch;
        engineLoad->SetVolume(level * (0.15f + 0.85f * throttle_));
    }
}

// The car counts its drift reports every physics step; any since the last frame is a skid.
void CarSounds::RunSqueal(float dt) {
    bool skidding = false;
    if (car_) {
        skidding = car_->driftReports != reportsSeen_ && car_->grounded();
        // Updated in the air too, so reports made before landing do not count as a skid
        // afterwards.
        reportsSeen_ = car_->driftReports;
    }
    squealLevel_ = Fade(squealLevel_, skidding ? 1.0f : 0.0f, dt, squealFadeIn, squealFadeOut);
    if (!squeal) return;
    // The source keeps playing through the fade-out and stops only when the level reaches zero.
    Hold(squeal, squealLevel_ > 0.0f);
    if (squealLevel_ <= 0.0f || !car_) return;
    const float speedShare = Mathf::Clamp01(car_->speed() / squealFullSpeed);
    squeal->SetVolume(squealVolume * squealLevel_ * speedShare);
    // The pitch runs from 0.92 with no rear skid to 1.08 at a skid of 1 or more, in either
    // direction.
    squeal->pitch = 0.92f + 0.16f * Mathf::Clamp01(std::abs(car_->rearSkid()));
}
