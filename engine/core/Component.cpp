/*
 * Connects a behaviour to its surroundings: identity questions go to the owning object, while
 * delayed calls and routines go to the world's scheduler. Delayed calls are first checked against
 * the class's type information and converted to whole microseconds. The world is reached through
 * object_, so these calls need a component already attached to an object.
 */
#include "engine/core/Component.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Rounds to the nearest microsecond, so 0.25 becomes 250000. Zero, negative and NaN inputs fail
// the comparison and give 0.
int64_t ToMicros(float seconds) {
    return seconds > 0.0f ? std::llround(static_cast<double>(seconds) * 1e6) : 0;
}
}  // namespace

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const std::string& Component::name() const {
    return object_->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return object_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes and the world is not told.
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        world().ActivateComponent(*this);
    else
        world().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float seconds) {
    InvokeRepeating(method, seconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
    if (destroyed_) return;
    const MethodInfo* info = type_->FindMethod(method);
    if (!info) {
        Log::Error("delayed call of unknown method " + type_->name + "." + std::string(method));
        return;
    }
    if (info->arg != ArgKind::None) {
        Log::Error("delayed call of " + type_->name + "." + std::string(method) +
                   ", which takes an argument");
        return;
    }
    // Any negative rate becomes -1, as Invoke requests, while a rate of 0 stays 0 and so remains
    // distinct from it.
    int64_t repeat = repeatRate < 0.0f ? -1 : ToMicros(repeatRate);
    world().scheduler().Invoke(*this, *info, ToMicros(seconds), repeat);
}

void Component::CancelInvoke() {
    world().scheduler().CancelInvokes(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
    // An empty name does nothing, because an empty value is what the overload without arguments
    // sends to the scheduler.
    if (!method.empty()) world().scheduler().CancelInvokes(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return !method.empty() && world().scheduler().IsInvoking(*this, method);
}
bool Component::IsInvoking() const {
    return world().scheduler().IsInvoking(*this, {});
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (destroyed_ || !object_->activeInHierarchy()) {
        Log::Warning("routine not started: " + object_->Path() + " is inactive");
        return {};
    }
    return world().scheduler().Start(*this, std::move(routine), RoutineKind::Coroutine);
}

void Component::StopCoroutine(RoutineHandle handle) {
    world().scheduler().Stop(handle);
}
void Component::StopAllCoroutines() {
    world().scheduler().StopAll(*this, true);
}

RoutineHandle Component::RunAsync(Routine task) {
    // Unlike StartCoroutine, this accepts an inactive object and refuses only a destroyed
    // component.
    if (destroyed_) return {};
    return world().scheduler().Start(*this, std::move(task), RoutineKind::Async);
}

}  // namespace engine
