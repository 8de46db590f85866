/*
 * Checks the state of the game world for the script's "expect" commands on objects, widgets,
 * bodies and sounds. Run looks the command up in one table and calls its handler, which finds its
 * object or widget through the session and compares it with the command's arguments. A handler
 * that is satisfied returns a sentence saying what it found; otherwise Fail throws, which ends the
 * handler at once. The handlers read their arguments by position, so their order must match what
 * the parser produces.
 */
#include "app/ScriptWorldExpectations.h"

#include "app/HeadlessSession.h"
#include "app/NumberText.h"
#include "app/ScriptError.h"
#include "app/WidgetLocator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/TypeRegistry.h"

namespace app {

namespace {

// One metre per second is 3600 metres an hour, or 3.6 km/h.
constexpr float kMetresPerSecondToKmh = 3.6f;

std::string Describe(const engine::Vector3& v) {
    return "[" + NumberText(v.x) + " " + NumberText(v.y) + " " + NumberText(v.z) + "]";
}

}  // namespace

// Handles and Run both consult this table, so a new expectation needs its entry here to be
// recognised and run. It is built on the first call and shared by every instance.
const ScriptHandlerTable<ScriptWorldExpectations>& ScriptWorldExpectations::Table() {
    static const ScriptHandlerTable<ScriptWorldExpectations> table = {
        {"expect clickable", &ScriptWorldExpectations::ExpectClickable},
        {"expect position", &ScriptWorldExpectations::ExpectPosition},
        {"expect near", &ScriptWorldExpectations::ExpectNear},
        {"expect speed", &ScriptWorldExpectations::ExpectSpeed},
        {"expect enabled", &ScriptWorldExpectations::ExpectEnabled},
        {"expect disabled", &ScriptWorldExpectations::ExpectDisabled},
        {"expect playing", &ScriptWorldExpectations::ExpectPlaying},
        {"expect silent", &ScriptWorldExpectations::ExpectSilent},
    };
    return table;
}

bool ScriptWorldExpectations::Handles(std::string_view name) {
    return Table().Handles(name);
}

std::string ScriptWorldExpectations::Run(const ScriptCommand& command) {
    return Table().Run(*this, command);
}

// Always throws, and callers depend on that: they use a pointer straight after the check that
// calls Fail on null. Kind::Failed makes ScriptRunner return kFailed, not kBadScript.
void ScriptWorldExpectations::Fail(const ScriptCommand& c, const std::string& message) {
    throw ScriptError(ScriptError::Kind::Failed, c.line, message);
}

// Never returns for a missing object, so handlers use the reference without a check of their own.
// `arg` is the argument's index and must name one that holds text.
engine::GameObject& ScriptWorldExpectations::Require(const ScriptCommand& c, size_t arg) const {
    const std::string& path = c.args[arg].Text();
    engine::GameObject* object = session_.FindObject(path);
    if (!object) Fail(c, "no object at " + path);
    return *object;
}

std::string ScriptWorldExpectations::ExpectClickable(const ScriptCommand& c) {
    WidgetLocator::Spot spot;
    // Locate reports through its return value: an empty string means `spot` is filled in, anything
    // else is the reason and completes the failure message.
    if (std::string error = WidgetLocator::Locate(session_, c.args[0].Text(), spot); !error.empty())
        Fail(c, "expected " + c.args[0].Text() + " to be clickable, but " + error);
    const std::string at = " at " + WidgetLocator::Describe(spot.centre);
    // Must come before the cover check below, which dereferences `spot.hit`.
    if (!spot.hit)
        Fail(c,
             "expected " + spot.widget->Path() + " to be clickable, but nothing takes clicks" + at);
    // What takes the click need not be the widget itself, as long as IsOn accepts it as belonging
    // to the widget; anything else counts as a cover and is named in the message.
    if (!WidgetLocator::IsOn(*spot.hit, *spot.widget))
        Fail(c, "expected " + spot.widget->Path() + " to be clickable, but " + spot.hit->Path() +
                    " covers it" + at);
    // The rectangle lets a screenshot check look at what the widget shows.
    return spot.widget->Path() + " is clickable" + at + ", on " +
           WidgetLocator::Describe(spot.rect);
}

std::string ScriptWorldExpectations::ExpectPosition(const ScriptCommand& c) {
    engine::GameObject& object = Require(c, 0);
    const auto want = c.args[1].value.As<engine::Vector3>();
    const float tolerance = c.args[2].value.As<float>();
    const engine::Vector3 got = object.transform().position();
    const float off = (got - want).magnitude();
    // Straight-line distance, with the limit included: wanting [0 0 0] and finding [3 0 4] is 5
    // away, which passes with a tolerance of 5 and fails with 4.9. Written as a negated <= so that
    // a NaN distance fails; `off > tolerance` would let it pass.
    if (!(off <= tolerance))
        Fail(c, "expected " + object.Path() + " at " + Describe(want) + " (within " +
                    NumberText(tolerance) + "), found " + Describe(got) + ", " + NumberText(off) +
                    " away");
    return object.Path() + " is at " + Describe(got);
}

std::string ScriptWorldExpectations::ExpectNear(const ScriptCommand& c) {
    engine::GameObject& a = Require(c, 0);
    engine::GameObject& b = Require(c, 1);
    const float limit = c.args[2].value.As<float>();
    const float distance = (a.transform().position() - b.transform().position()).magnitude();
    // The same negated form as in ExpectPosition, so a distance equal to the limit passes and NaN
    // fails.
    if (!(distance <= limit))
        Fail(c, "expected " + a.Path() + " within " + NumberText(limit) + " of " + b.Path() +
                    ", but they are " + NumberText(distance) + " apart");
    return a.Path() + " is " + NumberText(distance) + " from " + b.Path();
}

std::string ScriptWorldExpectations::ExpectSpeed(const ScriptCommand& c) {
    engine::GameObject& object = Require(c, 0);
    // The path may name a child of the moving object, such as a part of a vehicle. The body found
    // can therefore sit on another object, and the messages below name that one.
    const auto* body = object.GetComponentInParent<engine::Rigidbody>();
    if (!body) Fail(c, object.Path() + " has no Rigidbody on it or above it");
    // True asks for a speed above the bound, false for one below it.
    const bool above = c.args[1].value.As<bool>();
    const float bound = c.args[2].value.As<float>();
    // The magnitude drops the direction, so reversing or falling at 10 m/s also counts as 36 km/h.
    const float kmh = body->velocity().magnitude() * kMetresPerSecondToKmh;
    // Both comparisons are strict: a speed exactly equal to the bound is neither above nor below
    // it and fails either way.
    if (!(above ? kmh > bound : kmh < bound))
        Fail(c, "expected " + body->gameObject().Path() + (above ? " above " : " below ") +
                    NumberText(bound) + " km/h, found " + NumberText(kmh) + " km/h");
    return body->gameObject().Path() + " goes " + NumberText(kmh) + " km/h";
}

}  // namespace app

namespace app {

std::string ScriptWorldExpectations::ExpectEnabled(const ScriptCommand& c) {
    return ExpectEnabledState(c, true);
}

std::string ScriptWorldExpectations::ExpectDisabled(const ScriptCommand& c) {
    return ExpectEnabledState(c, false);
}

// The component's own switch; an inactive object is named too, as it stops even an enabled one.
std::string ScriptWorldExpectations::ExpectEnabledState(const ScriptCommand& c, bool enabled) {
    engine::GameObject& object = Require(c, 0);
    const std::string& typeName = c.args[1].Text();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    // A type name the registry does not know gets its own message, which tells a misspelt name
    // from a component the object lacks.
    if (!type) Fail(c, "there is no component type named " + typeName);
    const engine::Component* component = object.GetComponent(*type);
    if (!component) Fail(c, object.Path() + " has no " + typeName);
    const std::string state = component->enabled() ? "enabled" : "disabled";
    const std::string inactive = HeadlessSession::InactiveReason(object);
    const std::string note = inactive.empty() ? "" : " (" + inactive + ")";
    // Only the component's own switch decides. An enabled component on an inactive object passes
    // "expect enabled", and the note then carries the reason into the transcript.
    if (component->enabled() != enabled)
        Fail(c, "expected " + typeName + " on " + object.Path() + " " +
                    (enabled ? "enabled" : "disabled") + ", but it is " + state + note);
    return typeName + " on " + object.Path() + " is " + state + note;
}

std::string ScriptWorldExpectations::ExpectPlaying(const ScriptCommand& c) {
    return ExpectSound(c, true);
}

std::string ScriptWorldExpectations::ExpectSilent(const ScriptCommand& c) {
    return ExpectSound(c, false);
}

// Shared by ExpectPlaying and ExpectSilent, which differ only in the state they want. An object
// without an AudioSource fails both, so "expect silent" cannot pass just because there is nothing
// to play. Unlike ExpectSpeed, it does not accept a component found on a parent.
std::string ScriptWorldExpectations::ExpectSound(const ScriptCommand& c, bool playing) {
    engine::GameObject& object = Require(c, 0);
    const auto* source = object.GetComponent<engine::AudioSource>();
    if (!source) Fail(c, object.Path() + " has no AudioSource");
    const bool isPlaying = source->isPlaying();
    const std::string state = isPlaying ? "playing" : "silent";
    if (isPlaying != playing)
        Fail(c, "expected the AudioSource on " + object.Path() + " " +
                    (playing ? "playing" : "silent") + ", but it is " + state);
    return "the AudioSource on " + object.Path() + " is " + state;
}

}  // namespace app
