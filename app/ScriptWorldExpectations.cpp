#include "app/ScriptWorldExpectations.h"

#include <cstdio>

#include "app/HeadlessSession.h"
#include "app/ScriptError.h"
#include "app/WidgetLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace app {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;

std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string Describe(const engine::Vector3& v) {
    return "[" + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + "]";
}

}  // namespace

const std::map<std::string, ScriptWorldExpectations::Handler, std::less<>>&
ScriptWorldExpectations::Handlers() {
    static const std::map<std::string, Handler, std::less<>> handlers = {
        {"expect clickable", &ScriptWorldExpectations::ExpectClickable},
        {"expect position", &ScriptWorldExpectations::ExpectPosition},
        {"expect near", &ScriptWorldExpectations::ExpectNear},
        {"expect speed", &ScriptWorldExpectations::ExpectSpeed},
    };
    return handlers;
}

bool ScriptWorldExpectations::Handles(std::string_view name) {
    return Handlers().contains(name);
}

std::string ScriptWorldExpectations::Run(const ScriptCommand& command) {
    return (this->*(Handlers().find(command.name)->second))(command);
}

void ScriptWorldExpectations::Fail(const ScriptCommand& c, const std::string& message) {
    throw ScriptError(ScriptError::Kind::Failed, c.line, message);
}

engine::GameObject& ScriptWorldExpectations::Require(const ScriptCommand& c, size_t arg) const {
    const std::string& path = c.args[arg].Text();
    engine::GameObject* object = session_.FindObject(path);
    if (!object) Fail(c, "no object at " + path);
    return *object;
}

std::string ScriptWorldExpectations::ExpectClickable(const ScriptCommand& c) {
    WidgetLocator::Spot spot;
    if (std::string error = WidgetLocator::Locate(session_, c.args[0].Text(), spot);
        !error.empty())
        Fail(c, "expected " + c.args[0].Text() + " to be clickable, but " + error);
    const std::string at = " at " + WidgetLocator::Describe(spot.centre);
    if (!spot.hit)
        Fail(c, "expected " + spot.widget->Path() + " to be clickable, but nothing takes clicks" +
                    at);
    if (!WidgetLocator::IsOn(*spot.hit, *spot.widget))
        Fail(c, "expected " + spot.widget->Path() + " to be clickable, but " + spot.hit->Path() +
                    " covers it" + at);
    return spot.widget->Path() + " is clickable" + at;
}

std::string ScriptWorldExpectations::ExpectPosition(const ScriptCommand& c) {
    engine::GameObject& object = Require(c, 0);
    const auto want = c.args[1].value.As<engine::Vector3>();
    const float tolerance = c.args[2].value.As<float>();
    const engine::Vector3 got = object.transform().position();
    const float off = (got - want).magnitude();
    if (!(off <= tolerance))
        Fail(c, "expected " + object.Path() + " at " + Describe(want) + " (within " +
                    Number(tolerance) + "), found " + Describe(got) + ", " + Number(off) +
                    " away");
    return object.Path() + " is at " + Describe(got);
}

std::string ScriptWorldExpectations::ExpectNear(const ScriptCommand& c) {
    engine::GameObject& a = Require(c, 0);
    engine::GameObject& b = Require(c, 1);
    const float limit = c.args[2].value.As<float>();
    const float distance = (a.transform().position() - b.transform().position()).magnitude();
    if (!(distance <= limit))
        Fail(c, "expected " + a.Path() + " within " + Number(limit) + " of " + b.Path() +
                    ", but they are " + Number(distance) + " apart");
    return a.Path() + " is " + Number(distance) + " from " + b.Path();
}

std::string ScriptWorldExpectations::ExpectSpeed(const ScriptCommand& c) {
    engine::GameObject& object = Require(c, 0);
    const auto* body = object.GetComponentInParent<engine::Rigidbody>();
    if (!body) Fail(c, object.Path() + " has no Rigidbody on it or above it");
    const bool above = c.args[1].value.As<bool>();
    const float bound = c.args[2].value.As<float>();
    const float kmh = body->velocity().magnitude() * kMetresPerSecondToKmh;
    if (!(above ? kmh > bound : kmh < bound))
        Fail(c, "expected " + body->gameObject().Path() + (above ? " above " : " below ") +
                    Number(bound) + " km/h, found " + Number(kmh) + " km/h");
    return body->gameObject().Path() + " goes " + Number(kmh) + " km/h";
}

}  // namespace app
