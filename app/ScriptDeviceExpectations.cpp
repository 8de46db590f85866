/*
 * Checks what the game has done to the device and engine, one script command at a time. Run finds
 * the handler in a shared table; the handler reads the current value, compares it with the
 * command's argument and either returns a transcript line or throws through Fail. Most values come
 * from static engine accessors, while opened addresses and analytics events come from services of
 * the session's world. Analytics checks alone carry state from one command to the next: a cursor
 * into the recorded events.
 */
#include "app/ScriptDeviceExpectations.h"

#include <algorithm>
#include <cmath>

#include "app/HeadlessSession.h"
#include "app/NumberText.h"
#include "app/ScriptError.h"
#include "app/ValueMatcher.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Handheld.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "packages/analytics/AnalyticsLog.h"

namespace app {

namespace {

// Being noreturn lets ExpectOpened end in a call to it with no return value, and lets the handlers
// use their values after a failed check without an else.
[[noreturn]] void Fail(const ScriptCommand& c, const std::string& message) {
    throw ScriptError(ScriptError::Kind::Failed, c.line, message);
}

// "progress progression status=start progression=free score=0": the service, the event and
// its parameters in their order.
std::string AnalyticsText(const AnalyticsEvent& event) {
    std::string text = event.service + " " + event.name;
    for (const auto& [key, value] : event.params) text += " " + key + "=" + event.Text(key);
    return text;
}

}  // namespace

const ScriptHandlerTable<ScriptDeviceExpectations>& ScriptDeviceExpectations::Table() {
    // A key here must match the command's full name, words and spaces included, since Handles and
    // Run both look names up in this table.
    static const ScriptHandlerTable<ScriptDeviceExpectations> table = {
        {"expect volume", &ScriptDeviceExpectations::ExpectVolume},
        {"expect listener paused", &ScriptDeviceExpectations::ExpectListenerPaused},
        {"expect listener playing", &ScriptDeviceExpectations::ExpectListenerPlaying},
        {"expect quality", &ScriptDeviceExpectations::ExpectQuality},
        {"expect framerate", &ScriptDeviceExpectations::ExpectFramerate},
        {"expect sleep-timeout", &ScriptDeviceExpectations::ExpectSleepTimeout},
        {"expect vibrations", &ScriptDeviceExpectations::ExpectVibrations},
        {"expect opened", &ScriptDeviceExpectations::ExpectOpened},
        {"expect analytics", &ScriptDeviceExpectations::ExpectAnalytics},
        {"expect no-analytics", &ScriptDeviceExpectations::ExpectNoAnalytics},
    };
    return table;
}

bool ScriptDeviceExpectations::Handles(std::string_view name) {
    return Table().Handles(name);
}

std::string ScriptDeviceExpectations::Run(const ScriptCommand& command) {
    return Table().Run(*this, command);
}

// The label serves both the failure and the transcript: with what "vibrations", want 2 and got 3
// it throws "expected vibrations 2, found 3", and on a match it returns "vibrations = 2".
std::string ScriptDeviceExpectations::ExpectInt(const ScriptCommand& c, const char* what, int got) {
    const int want = c.args[0].value.As<int>();
    if (got != want)
        Fail(c, std::string("expected ") + what + " " + std::to_string(want) + ", found " +
                    std::to_string(got));
    return std::string(what) + " = " + std::to_string(got);
}

std::string ScriptDeviceExpectations::ExpectVolume(const ScriptCommand& c) {
    const float want = c.args[0].value.As<float>();
    const float got = engine::AudioListener::volume();
    // Written as a negated <= so that NaN, for which every comparison is false, fails the
    // expectation instead of slipping through.
    if (!(std::fabs(got - want) <= ValueMatcher::kTolerance))
        Fail(c, "expected listener volume " + NumberText(want) + ", found " + NumberText(got));
    return "listener volume = " + NumberText(got);
}

std::string ScriptDeviceExpectations::ExpectListenerPaused(const ScriptCommand& c) {
    if (!engine::AudioListener::pause()) Fail(c, "expected the listener paused, but it plays");
    return "the listener is paused";
}

std::string ScriptDeviceExpectations::ExpectListenerPlaying(const ScriptCommand& c) {
    if (engine::AudioListener::pause()) Fail(c, "expected the listener playing, but it is paused");
    return "the listener plays";
}

std::string ScriptDeviceExpectations::ExpectQuality(const ScriptCommand& c) {
    return ExpectInt(c, "quality level", engine::QualitySettings::GetQualityLevel());
}

std::string ScriptDeviceExpectations::ExpectFramerate(const ScriptCommand& c) {
    return ExpectInt(c, "target frame rate", engine::Application::targetFrameRate());
}

std::string ScriptDeviceExpectations::ExpectSleepTimeout(const ScriptCommand& c) {
    return ExpectInt(c, "sleep timeout", engine::Screen::sleepTimeout());
}

std::string ScriptDeviceExpectations::ExpectVibrations(const ScriptCommand& c) {
    return ExpectInt(c, "vibrations", engine::Handheld::vibrationCount());
}

std::string ScriptDeviceExpectations::ExpectOpened(const ScriptCommand& c) {
    const std::string& want = c.args[0].Text();
    const auto& opened = session_.world().Service<engine::Device>().app().openedUrls;
    // Any opened address may match, whatever its position, and nothing is used up, so the same
    // address can be expected again later.
    if (std::find(opened.begin(), opened.end(), want) != opened.end())
        return "opened \"" + want + "\"";
    std::string list;
    // The separator is left out while the list is still empty, so two addresses read as "a", "b"
    // with no leading comma.
    for (const std::string& url : opened) list += (list.empty() ? "" : ", ") + ("\"" + url + "\"");
    Fail(c, "expected \"" + want + "\" opened, but " +
                (opened.empty() ? std::string("no address was opened")
                                : "the game opened only " + list));
}

// The next event after those already checked must read as the argument: nothing in between.
std::string ScriptDeviceExpectations::ExpectAnalytics(const ScriptCommand& c) {
    const std::string& want = c.args[0].Text();
    const auto& events = session_.world().Service<AnalyticsLog>().recorded();
    // The cursor equals the number of events already matched, so it is also the index of the next
    // one. This check must precede the indexing below: with 3 events and a cursor of 3 there is no
    // events[3].
    if (analyticsChecked_ >= events.size())
        Fail(c, "expected the analytics event \"" + want +
                    "\", but no further event was written (" + std::to_string(events.size()) +
                    " in all)");
    const AnalyticsEvent& next = events[analyticsChecked_];
    const std::string got = AnalyticsText(next);
    // The whole text must be equal, including the order of the parameters; the failure adds the
    // JSON line to show the event in full.
    if (got != want)
        Fail(c, "expected the analytics event \"" + want + "\", but the next one is \"" + got +
                    "\": " + AnalyticsLog::ToJsonLine(next));
    // Moves on only after a match. A mismatch throws earlier and leaves the cursor on the same
    // event.
    ++analyticsChecked_;
    return "analytics: " + AnalyticsLog::ToJsonLine(next);
}

std::string ScriptDeviceExpectations::ExpectNoAnalytics(const ScriptCommand& c) {
    const auto& events = session_.world().Service<AnalyticsLog>().recorded();
    // Looks only past the cursor and does not move it. With 3 events recorded and 2 matched it
    // fails and shows events[2]; with all 3 matched it passes.
    if (analyticsChecked_ < events.size())
        Fail(c, "expected no further analytics event, but the next one is \"" +
                    AnalyticsText(events[analyticsChecked_]) +
                    "\": " + AnalyticsLog::ToJsonLine(events[analyticsChecked_]));
    return "no analytics event after the " + std::to_string(analyticsChecked_) + " checked";
}

}  // namespace app
