/*
 * Answers static time queries from the current world's clocks, turning integer microseconds into
 * float seconds; with no world, times that depend on its state read as zero and the scale as one.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
const TimeState* State() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}
// Scales in double, so the value is rounded to float only once, at the end: 20000 becomes 0.02.
float Seconds(int64_t micros) {
    return static_cast<float>(static_cast<double>(micros) * 1e-6);
}
}  // namespace

float Time::time() {
    auto* s = State();
    return s ? Seconds(s->inFixedStep ? s->fixedGameMicros : s->gameMicros) : 0.0f;
}
float Time::deltaTime() {
    auto* s = State();
    if (!s) return 0.0f;
    return s->inFixedStep ? Seconds(TimeState::kFixedStepMicros) : Seconds(s->deltaMicros);
}
float Time::unscaledDeltaTime() {
    auto* s = State();
    return s ? Seconds(s->unscaledDeltaMicros) : 0.0f;
}
float Time::unscaledTime() {
    auto* s = State();
    return s ? Seconds(s->realMicros) : 0.0f;
}
// Asks the clock directly, so it moves on within a frame, while unscaledTime holds still until the
// next one.
float Time::realtimeSinceStartup() {
    World* w = World::Current();
    return w ? Seconds(w->clock().NowMicros() - w->startMicros()) : 0.0f;
}
float Time::fixedDeltaTime() {
    return Seconds(TimeState::kFixedStepMicros);
}
float Time::fixedTime() {
    auto* s = State();
    return s ? Seconds(s->fixedGameMicros) : 0.0f;
}
float Time::timeScale() {
    auto* s = State();
    return s ? s->timeScale : 1.0f;
}
// The test is false for NaN too, which therefore becomes 0.
void Time::SetTimeScale(float scale) {
    if (World* w = World::Current()) w->time().timeScale = scale > 0.0f ? scale : 0.0f;
}
int64_t Time::frameCount() {
    auto* s = State();
    return s ? s->frameCount : 0;
}
bool Time::inFixedTimeStep() {
    auto* s = State();
    return s && s->inFixedStep;
}

}  // namespace engine
