/*
 * Runs a script's commands one by one against a headless session. Run offers a command to four
 * helpers first (input, world expectations, device expectations, ads) and then to its own table of
 * member functions. A handler returns the line for the transcript or throws ScriptError, so a
 * failure leaves Run at once. The handlers share the session's world, preferences and log, which
 * means earlier commands shape what later ones see. They index required arguments without checking
 * the count; only optional trailing ones are tested for.
 */
#include "app/ScriptExecutor.h"

#include <cmath>
#include <cstdio>

#include "app/DriveToBot.h"
#include "app/HeadlessSession.h"
#include "app/NumberText.h"
#include "app/ScriptError.h"
#include "app/SessionWindow.h"
#include "app/ValueMatcher.h"
#include "app/WalkToBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr float kTolerance = ValueMatcher::kTolerance;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Six decimals show every microsecond: 1500000 becomes "1.500000".
std::string FormatSeconds(int64_t micros) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(micros) * 1e-6);
    return buffer;
}

// A store read gives its default for a missing key or one of another type: two different
// defaults tell which type a key holds.
const char* PrefType(const engine::PreferenceStore& store, const std::string& key) {
    // Must come first: a missing key returns both defaults, just as a string key does, and would
    // end up reported as "string".
    if (!store.HasKey(key)) return nullptr;
    // A key holding int 7 reads 7 both times and is an int. A key holding float 0.5 reads 1 and
    // then 2 here, so it falls to the next line, where it reads 0.5 twice.
    if (store.GetInt(key, 1) == store.GetInt(key, 2)) return "int";
    if (store.GetFloat(key, 1.0f) == store.GetFloat(key, 2.0f)) return "float";
    return "string";
}

std::string PrefValue(const engine::PreferenceStore& store, const std::string& key) {
    const char* type = PrefType(store, key);
    if (!type) return "missing";
    // The std::string makes this compare characters; two const char pointers would compare
    // addresses.
    if (type == std::string("int")) return "int " + std::to_string(store.GetInt(key));
    if (type == std::string("float")) return "float " + NumberText(store.GetFloat(key));
    return "string " + Quoted(store.GetString(key));
}

}  // namespace

// The log's length is noted at construction, so the log expectations ignore older lines: with 12
// lines already there, the search starts at index 12.
ScriptExecutor::ScriptExecutor(HeadlessSession& session, std::filesystem::path scriptDir)
    : session_(session),
      logStart_(session.log().Lines().size()),
      input_(session),
      world_(session),
      device_(session),
      ads_(session),
      scriptDir_(std::move(scriptDir)) {}

// The transparent std::less<> lets Handles look up a string_view without building a std::string.
// The map is static, so it is built once and shared by all executors.
const std::map<std::string, ScriptExecutor::Handler, std::less<>>& ScriptExecutor::Handlers() {
    static const std::map<std::string, Handler, std::less<>> handlers = {
        {"load", &ScriptExecutor::Load},
        {"fps", &ScriptExecutor::Fps},
        {"frames", &ScriptExecutor::Frames},
        {"seconds", &ScriptExecutor::Seconds},
        {"realtime", &ScriptExecutor::Realtime},
        {"device memory", &ScriptExecutor::DeviceMemory},
        {"device model", &ScriptExecutor::DeviceModel},
        {"device refresh", &ScriptExecutor::DeviceRefresh},
        {"device screen", &ScriptExecutor::DeviceScreen},
        {"device internet", &ScriptExecutor::DeviceInternet},
        {"device day", &ScriptExecutor::DeviceDay},
        {"tap", &ScriptExecutor::Tap},
        {"call", &ScriptExecutor::Call},
        {"set", &ScriptExecutor::Set},
        {"pref set int", &ScriptExecutor::PrefSetInt},
        {"pref set float", &ScriptExecutor::PrefSetFloat},
        {"pref set string", &ScriptExecutor::PrefSetString},
        {"pref delete", &ScriptExecutor::PrefDelete},
        {"pref delete-all", &ScriptExecutor::PrefDeleteAll},
        {"save", &ScriptExecutor::Save},
        {"pause", &ScriptExecutor::Pause},
        {"resume", &ScriptExecutor::Resume},
        {"timescale", &ScriptExecutor::Timescale},
        {"print", &ScriptExecutor::Print},
        {"expect pref int", &ScriptExecutor::ExpectPrefInt},
        {"expect pref float", &ScriptExecutor::ExpectPrefFloat},
        {"expect pref string", &ScriptExecutor::ExpectPrefString},
        {"expect pref-missing", &ScriptExecutor::ExpectPrefMissing},
        {"expect active", &ScriptExecutor::ExpectActive},
        {"expect inactive", &ScriptExecutor::ExpectInactive},
        {"expect missing", &ScriptExecutor::ExpectMissing},
        {"expect text", &ScriptExecutor::ExpectText},
        {"expect timescale", &ScriptExecutor::ExpectTimescale},
        {"expect field", &ScriptExecutor::ExpectField},
        {"expect field-above", &ScriptExecutor::ExpectFieldAbove},
        {"expect field-below", &ScriptExecutor::ExpectFieldBelow},
        {"expect log", &ScriptExecutor::ExpectLog},
        {"expect no-log", &ScriptExecutor::ExpectNoLog},
        {"expect scene", &ScriptExecutor::ExpectScene},
        {"expect frame", &ScriptExecutor::ExpectFrame},
        {"quit", &ScriptExecutor::Quit},
        {"player-only", &ScriptExecutor::PlayerOnly},
        {"step", &ScriptExecutor::Step},
        {"screenshot", &ScriptExecutor::Screenshot},
        {"walk-to", &ScriptExecutor::WalkTo},
        {"drive-to", &ScriptExecutor::DriveTo},
    };
    return handlers;
}

// Asks the same four helpers as Run. A helper added to only one of the two would have its commands
// either reported as unknown here or refused there.
bool ScriptExecutor::Handles(std::string_view name) {
    return Handlers().contains(name) || ScriptInputDriver::Handles(name) ||
           ScriptWorldExpectations::Handles(name) || ScriptDeviceExpectations::Handles(name) ||
           ScriptAdControls::Handles(name);
}

std::string ScriptExecutor::Run(const ScriptCommand& command) {
    // The helpers are asked before this class's table, so a name present in both would go to the
    // helper.
    if (ScriptInputDriver::Handles(command.name)) return input_.Run(command);
    if (ScriptWorldExpectations::Handles(command.name)) return world_.Run(command);
    if (ScriptDeviceExpectations::Handles(command.name)) return device_.Run(command);
    if (ScriptAdControls::Handles(command.name)) return ads_.Run(command);
    auto it = Handlers().find(command.name);
    // A name nobody handles is a fault of the script, hence BadScript and not the Failed that the
    // handlers throw.
    if (it == Handlers().end())
        throw ScriptError(ScriptError::Kind::BadScript, command.line,
                          "command \"" + command.name + "\" cannot be run");
    return (this->*(it->second))(command);
}

// Always throws, and callers depend on it: after a null check that calls Fail they go straight on
// to use the pointer.
void ScriptExecutor::Fail(const ScriptCommand& c, const std::string& message) const {
    throw ScriptError(ScriptError::Kind::Failed, c.line, message);
}

// Gives the argument's value at the moment the command runs. An index past the end yields an empty
// Value, which is how Call and Set pass on an omitted third argument. An @PATH argument is looked
// up now, so it can name an object that an earlier command created, and it fails the command if
// nothing is there.
engine::Value ScriptExecutor::Resolve(const ScriptCommand& c, size_t index) const {
    if (index >= c.args.size()) return {};
    const ScriptArg& arg = c.args[index];
    if (!arg.objectPath) return arg.value;
    engine::GameObject* object = session_.FindObject(*arg.objectPath);
    if (!object) Fail(c, "no object at " + *arg.objectPath + " for @" + *arg.objectPath);
    return engine::Value(engine::ObjectRef{object, nullptr});
}

// The shared answer of the commands that advance time, for example "ok: frame 60, game time
// 1.000000 s, real time 1.000000 s". Game and real time are kept as separate counts, so the two
// can differ.
std::string ScriptExecutor::TimeReport() const {
    const engine::TimeState& t = session_.world().time();
    return "ok: frame " + std::to_string(t.frameCount) + ", game time " +
           FormatSeconds(t.gameMicros) + " s, real time " + FormatSeconds(t.realMicros) + " s";
}

// --- scenes and time ---

std::string ScriptExecutor::Load(const ScriptCommand& c) {
    const engine::Value& scene = c.args[0].value;
    // One argument covers three forms: a string ending in ".json" is a scene file, an int is a
    // build index and any other string is a scene name. The type is tested before the value is
    // read as a string.
    if (scene.Is<std::string>() && scene.As<std::string>().ends_with(".json"))
        return LoadFile(c, scene.As<std::string>());
    bool ok = scene.Is<int>() ? session_.LoadScene(scene.As<int>())
                              : session_.LoadScene(scene.As<std::string>());
    if (!ok) {
        std::string reasons;
        // Each load error goes on its own indented line below the failure message.
        for (const std::string& e : session_.loadErrors()) reasons += "\n  " + e;
        const std::string which = scene.Is<int>() ? "at build index " + scene.ToString()
                                                  : Quoted(scene.As<std::string>());
        Fail(c, "scene " + which + " did not load:" + reasons);
    }
    return "ok: scene " + Quoted(session_.world().scenes().activeSceneName()) + ", " +
           std::to_string(session_.world().objectCount()) + " objects";
}

// Loads a scene from a path given in the script. A relative path is tried beside the script first
// and otherwise stays relative to the working directory; an absolute path is used as it is.
std::string ScriptExecutor::LoadFile(const ScriptCommand& c, const std::string& file) {
    std::filesystem::path path = file;
    // With the script in "tests" and the argument "a.json", "tests/a.json" is used if it exists,
    // even when the working directory has an "a.json" too.
    if (path.is_relative() && std::filesystem::exists(scriptDir_ / path)) path = scriptDir_ / path;
    // Asks for a regular file, so a directory whose name ends in ".json" is refused here, before
    // the session tries to load it.
    if (!std::filesystem::is_regular_file(path))
        Fail(c, "no scene file " + Quoted(file) + " next to the script (" +
                    (scriptDir_.empty() ? std::string(".") : scriptDir_.string()) +
                    ") or in the working directory");
    if (!session_.LoadSceneFile(path)) {
        std::string reasons;
        for (const std::string& e : session_.loadErrors()) reasons += "\n  " + e;
        Fail(c, "scene file " + path.string() + " did not load:" + reasons);
    }
    return "ok: scene file " + Quoted(path.string()) + ", " +
           std::to_string(session_.world().objectCount()) + " objects";
}

std::string ScriptExecutor::Fps(const ScriptCommand& c) {
    session_.SetFps(c.args[0].value.As<int>());
    return "ok";
}

std::string ScriptExecutor::Frames(const ScriptCommand& c) {
    session_.RunFrames(c.args[0].value.As<int>());
    return TimeReport();
}

std::string ScriptExecutor::Seconds(const ScriptCommand& c) {
    // The session reports failure as a non-empty string holding the reason; the handlers for tap,
    // call, set and the fields rely on the same convention.
    if (std::string error = session_.RunGameSeconds(c.args[0].value.As<float>()); !error.empty())
        Fail(c, error);
    return TimeReport();
}

std::string ScriptExecutor::Realtime(const ScriptCommand& c) {
    session_.RunRealSeconds(c.args[0].value.As<float>());
    return TimeReport();
}

// --- device ---

std::string ScriptExecutor::DeviceMemory(const ScriptCommand& c) {
    // facts() gives access to the device's own record, so the assignment changes what the world's
    // Device holds from here on. The other device commands work the same way.
    session_.world().Service<engine::Device>().facts().memoryMB = c.args[0].value.As<int>();
    return "ok";
}

std::string ScriptExecutor::DeviceModel(const ScriptCommand& c) {
    session_.world().Service<engine::Device>().facts().model = c.args[0].Text();
    return "ok";
}

std::string ScriptExecutor::DeviceRefresh(const ScriptCommand& c) {
    session_.world().Service<engine::Device>().facts().refreshRate = c.args[0].value.As<int>();
    return "ok";
}

std::string ScriptExecutor::DeviceScreen(const ScriptCommand& c) {
    engine::DeviceFacts& facts = session_.world().Service<engine::Device>().facts();
    // The width comes first and the height second; both are set within one command, with no frame
    // run in between.
    facts.screenWidth = c.args[0].value.As<int>();
    facts.screenHeight = c.args[1].value.As<int>();
    return "ok";
}

std::string ScriptExecutor::DeviceInternet(const ScriptCommand& c) {
    session_.world().Service<engine::Device>().facts().internetReachable =
        c.args[0].value.As<bool>();
    return "ok";
}

std::string ScriptExecutor::DeviceDay(const ScriptCommand& c) {
    session_.world().Service<engine::Device>().facts().calendarDay = c.args[0].value.As<int>();
    return "ok";
}

// --- objects ---

std::string ScriptExecutor::Tap(const ScriptCommand& c) {
    if (std::string error = session_.Tap(c.args[0].Text()); !error.empty()) Fail(c, error);
    return "ok";
}

std::string ScriptExecutor::Call(const ScriptCommand& c) {
    // The arguments are the object's path, the member's name and an optional value. With only two
    // given, Resolve(c, 2) supplies an empty Value.
    std::string error = session_.Call(c.args[0].Text(), c.args[1].Text(), Resolve(c, 2));
    if (!error.empty()) Fail(c, error);
    return "ok";
}

std::string ScriptExecutor::Set(const ScriptCommand& c) {
    // An @PATH value is resolved before SetField is entered, so a bad reference fails the command
    // with the field untouched.
    std::string error = session_.SetField(c.args[0].Text(), c.args[1].Text(), Resolve(c, 2));
    if (!error.empty()) Fail(c, error);
    return "ok";
}

// --- preferences ---

std::string ScriptExecutor::PrefSetInt(const ScriptCommand& c) {
    // The argument's type decides the stored type, which matters later: expect pref int fails on a
    // key written by pref set float, even when the number is the same.
    session_.prefs().SetInt(c.args[0].Text(), c.args[1].value.As<int>());
    return "ok";
}

std::string ScriptExecutor::PrefSetFloat(const ScriptCommand& c) {
    session_.prefs().SetFloat(c.args[0].Text(), c.args[1].value.As<float>());
    return "ok";
}

std::string ScriptExecutor::PrefSetString(const ScriptCommand& c) {
    session_.prefs().SetString(c.args[0].Text(), c.args[1].Text());
    return "ok";
}

std::string ScriptExecutor::PrefDelete(const ScriptCommand& c) {
    session_.prefs().DeleteKey(c.args[0].Text());
    return "ok";
}

std::string ScriptExecutor::PrefDeleteAll(const ScriptCommand&) {
    session_.prefs().DeleteAll();
    return "ok";
}

std::string ScriptExecutor::Save(const ScriptCommand& c) {
    // The handlers above change the store without asking it to save, so a script that needs the
    // result saved has to issue this command itself.
    if (!session_.prefs().Save()) Fail(c, "the preference store could not save (see the log)");
    return "ok";
}

// --- application ---

std::string ScriptExecutor::Pause(const ScriptCommand&) {
    session_.world().SetApplicationPaused(true);
    return "ok";
}

std::string ScriptExecutor::Resume(const ScriptCommand&) {
    session_.world().SetApplicationPaused(false);
    return "ok";
}

std::string ScriptExecutor::Timescale(const ScriptCommand& c) {
    engine::Time::SetTimeScale(c.args[0].value.As<float>());
    return "ok";
}

// The text itself is the answer, with no "ok" in front, so it appears in the transcript as
// written.
std::string ScriptExecutor::Print(const ScriptCommand& c) {
    return c.args[0].Text();
}

std::string ScriptExecutor::Quit(const ScriptCommand&) {
    session_.Quit();
    return "ok";
}

std::string ScriptExecutor::PlayerOnly(const ScriptCommand&) {
    // Changes no state here; the returned line is all this handler does.
    return "ok: only what a player can do";
}

// --- expectations ---

void ScriptExecutor::RequirePref(const ScriptCommand& c, const std::string& key,
                                 const char* type) const {
    // The type is settled before any value is compared, because a getter answers with its default
    // for a key of another type and that default could pass for a stored value.
    const char* actual = PrefType(session_.prefs(), key);
    const std::string expected = std::string("expected ") + type + " pref " + key;
    if (!actual) Fail(c, expected + ", but it is missing");
    // Compares the characters, not the pointers. If a key "coins" holds float 2.5 and an int is
    // wanted, the message is "expected int pref coins, but it holds float 2.5".
    if (actual != std::string(type))
        Fail(c, expected + ", but it holds " + PrefValue(session_.prefs(), key));
}

std::string ScriptExecutor::ExpectPrefInt(const ScriptCommand& c) {
    const std::string& key = c.args[0].Text();
    // Throws unless the key exists as an int, so the GetInt below is sure to read a stored value.
    RequirePref(c, key, "int");
    const int want = c.args[1].value.As<int>();
    const int got = session_.prefs().GetInt(key);
    if (got != want)
        Fail(c, "expected pref " + key + " = " + std::to_string(want) + ", found " +
                    std::to_string(got));
    return "pref " + key + " = int " + std::to_string(got);
}

std::string ScriptExecutor::ExpectPrefFloat(const ScriptCommand& c) {
    const std::string& key = c.args[0].Text();
    RequirePref(c, key, "float");
    const float want = c.args[1].value.As<float>();
    const float got = session_.prefs().GetFloat(key);
    // The negated <= makes a NaN on either side fail, where a plain > would let it pass.
    if (!(std::fabs(got - want) <= kTolerance))
        Fail(c, "expected pref " + key + " = " + NumberText(want) + " (within " +
                    NumberText(kTolerance) + "), found " + NumberText(got));
    return "pref " + key + " = float " + NumberText(got);
}

std::string ScriptExecutor::ExpectPrefString(const ScriptCommand& c) {
    const std::string& key = c.args[0].Text();
    RequirePref(c, key, "string");
    const std::string& want = c.args[1].Text();
    const std::string got = session_.prefs().GetString(key);
    if (got != want)
        Fail(c, "expected pref " + key + " = " + Quoted(want) + ", found " + Quoted(got));
    return "pref " + key + " = string " + Quoted(got);
}

std::string ScriptExecutor::ExpectPrefMissing(const ScriptCommand& c) {
    const std::string& key = c.args[0].Text();
    // Any type counts as present; PrefValue adds the type and value to the message.
    if (session_.prefs().HasKey(key))
        Fail(c, "expected pref " + key + " to be missing, but it holds " +
                    PrefValue(session_.prefs(), key));
    return "pref " + key + " is missing";
}

std::string ScriptExecutor::ExpectActive(const ScriptCommand& c) {
    const std::string& path = c.args[0].Text();
    engine::GameObject* object = session_.FindObject(path);
    if (!object) Fail(c, "expected " + path + " to be active, but there is no such object");
    // An empty reason means the object is active. Otherwise the reason becomes the end of the
    // failure message.
    if (std::string reason = HeadlessSession::InactiveReason(*object); !reason.empty())
        Fail(c, "expected " + path + " to be active, but " + reason);
    return path + " is active";
}

std::string ScriptExecutor::ExpectInactive(const ScriptCommand& c) {
    const std::string& path = c.args[0].Text();
    engine::GameObject* object = session_.FindObject(path);
    // A missing object does not count as inactive; expect missing is the command for that case.
    if (!object)
        Fail(c, "expected " + path + " to exist and be inactive, but there is no such object");
    std::string reason = HeadlessSession::InactiveReason(*object);
    if (reason.empty()) Fail(c, "expected " + path + " to be inactive, but it is active");
    // On success the reason for being inactive is the transcript line, so a reader can see why the
    // object is off.
    return reason;
}

std::string ScriptExecutor::ExpectMissing(const ScriptCommand& c) {
    const std::string& path = c.args[0].Text();
    // An inactive object that FindObject returns still exists and fails this check. The message
    // gives the found object's own path and its state.
    if (engine::GameObject* object = session_.FindObject(path))
        Fail(c, "expected no object at " + path + ", but " + object->Path() + " exists (" +
                    (object->activeInHierarchy() ? "active" : "inactive") + ")");
    return path + " is missing";
}

std::string ScriptExecutor::ExpectText(const ScriptCommand& c) {
    const std::string& path = c.args[0].Text();
    engine::GameObject* object = session_.FindObject(path);
    if (!object) Fail(c, "expected a Text at " + path + ", but there is no such object");
    // Only the object itself is asked for the component, and the null result has to be ruled out
    // before its text is read.
    auto* text = object->GetComponent<engine::Text>();
    if (!text) Fail(c, "expected a Text at " + path + ", but the object has none");
    const std::string& want = c.args[1].Text();
    // The whole string must be equal, case and spaces included; part of the text is not enough.
    if (text->text != want)
        Fail(c, "expected text " + Quoted(want) + " at " + path + ", found " + Quoted(text->text));
    return "text = " + Quoted(text->text);
}

std::string ScriptExecutor::ExpectTimescale(const ScriptCommand& c) {
    const float want = c.args[0].value.As<float>();
    const float got = engine::Time::timeScale();
    if (!(std::fabs(got - want) <= kTolerance))
        Fail(c, "expected time scale " + NumberText(want) + ", found " + NumberText(got));
    return "timescale = " + NumberText(got);
}

std::string ScriptExecutor::ExpectField(const ScriptCommand& c) {
    const std::string& path = c.args[0].Text();
    const std::string& member = c.args[1].Text();
    engine::Value got;
    // The field is read before the wanted value is resolved, so a wrong path or member name is
    // reported ahead of a bad @PATH in the third argument.
    if (std::string error = session_.GetField(path, member, got); !error.empty()) Fail(c, error);
    const engine::Value want = Resolve(c, 2);
    // A fourth argument replaces the default tolerance. The failure message names the tolerance
    // only when the script gave one.
    const float tolerance = c.args.size() > 3 ? c.args[3].value.As<float>() : kTolerance;
    if (!ValueMatcher::Matches(want, got, tolerance))
        Fail(c, "expected " + member + " = " + ValueMatcher::Describe(want) +
                    (c.args.size() > 3 ? " (within " + NumberText(tolerance) + ")" : "") + " at " +
                    path + ", found " + ValueMatcher::Describe(got));
    return member + " = " + ValueMatcher::Describe(got);
}

// Serves both field-above and field-below, with the flag choosing the direction. The field must
// convert to a number; anything else fails with its description in the message.
std::string ScriptExecutor::ExpectFieldBeyond(const ScriptCommand& c, bool above) {
    const std::string& path = c.args[0].Text();
    const std::string& member = c.args[1].Text();
    engine::Value got;
    if (std::string error = session_.GetField(path, member, got); !error.empty()) Fail(c, error);
    float number = 0.0f;
    if (!got.ToFloat(number))
        Fail(c, member + " at " + path + " is not a number: " + ValueMatcher::Describe(got));
    const float bound = c.args[2].value.As<float>();
    // Both bounds are strict: a field of 5 against a bound of 5 fails above and below alike. NaN
    // also fails both, since the comparison is false and then negated.
    if (!(above ? number > bound : number < bound))
        Fail(c, "expected " + member + (above ? " above " : " below ") + NumberText(bound) +
                    " at " + path + ", found " + ValueMatcher::Describe(got));
    return member + " = " + ValueMatcher::Describe(got);
}

std::string ScriptExecutor::ExpectFieldAbove(const ScriptCommand& c) {
    return ExpectFieldBeyond(c, true);
}

std::string ScriptExecutor::ExpectFieldBelow(const ScriptCommand& c) {
    return ExpectFieldBeyond(c, false);
}

// Returns the first line at or after logStart_ whose message contains the fragment, or an empty
// string for none. A hit always starts with its level in brackets, so it is never empty, even for
// an empty message, and callers can test for emptiness. The level is not searched. An empty
// fragment matches the first line there is.
std::string ScriptExecutor::FindLogLine(std::string_view fragment) const {
    const auto& lines = session_.log().Lines();
    for (size_t i = logStart_; i < lines.size(); ++i)
        if (lines[i].message.find(fragment) != std::string::npos)
            return std::string("[") + engine::LogLevelName(lines[i].level) + "] " +
                   lines[i].message;
    return {};
}

std::string ScriptExecutor::ExpectLog(const ScriptCommand& c) {
    const std::string& fragment = c.args[0].Text();
    std::string line = FindLogLine(fragment);
    // Lines are not used up by a match, so one line can satisfy several expectations, in any
    // order.
    if (line.empty())
        Fail(c, "expected a log line containing " + Quoted(fragment) + ", but there is none");
    return "log: " + line;
}

std::string ScriptExecutor::ExpectNoLog(const ScriptCommand& c) {
    const std::string& fragment = c.args[0].Text();
    // Covers everything logged since this executor was made, not just since the previous command.
    if (std::string line = FindLogLine(fragment); !line.empty())
        Fail(c, "expected no log line containing " + Quoted(fragment) + ", but found: " + line);
    return "no log line contains " + Quoted(fragment);
}

std::string ScriptExecutor::ExpectScene(const ScriptCommand& c) {
    const std::string& want = c.args[0].Text();
    const std::string& got = session_.world().scenes().activeSceneName();
    // An empty name can still match an empty argument; in a failure it reads as "no scene" instead
    // of a pair of quotes.
    if (got != want)
        Fail(c, "expected scene " + Quoted(want) + ", found " +
                    (got.empty() ? std::string("no scene") : Quoted(got)));
    return "scene = " + Quoted(got);
}

std::string ScriptExecutor::ExpectFrame(const ScriptCommand& c) {
    // The argument is read as an int and widened to match the 64-bit frame counter.
    const int64_t want = c.args[0].value.As<int>();
    const int64_t got = engine::Time::frameCount();
    if (got != want)
        Fail(c, "expected frame " + std::to_string(want) + ", found frame " + std::to_string(got));
    return "frame = " + std::to_string(got);
}

// --- window, replays and bots ---

std::string ScriptExecutor::Step(const ScriptCommand& c) {
    // The argument is in whole microseconds: 16667 is about a sixtieth of a second.
    session_.StepMicros(c.args[0].value.As<int>());
    return TimeReport();
}

std::string ScriptExecutor::Screenshot(const ScriptCommand& c) {
    SessionWindow* window = session_.window();
    // Without a window the command answers with a note instead of failing, so the same script can
    // run with or without one.
    if (!window) return "(no window)";
    if (std::string error = window->SaveScreenshot(c.args[0].Text()); !error.empty())
        Fail(c, error);
    return "ok: saved " + c.args[0].Text();
}

std::string ScriptExecutor::WalkTo(const ScriptCommand& c) {
    WalkToBot bot(session_);
    // The time limit is optional; without a second argument the bot gets the shared default.
    const float seconds = c.args.size() > 1 ? c.args[1].value.As<float>() : KeyBot::kDefaultSeconds;
    // The bot lives only for this command. It returns an error string when it does not succeed,
    // and its report is used only on success.
    if (std::string error = bot.Run(c.args[0].Text(), seconds); !error.empty()) Fail(c, error);
    return bot.report();
}

std::string ScriptExecutor::DriveTo(const ScriptCommand& c) {
    DriveToBot bot(session_);
    // Takes the same arguments as walk-to, down to the default for an omitted second one.
    const float seconds = c.args.size() > 1 ? c.args[1].value.As<float>() : KeyBot::kDefaultSeconds;
    if (std::string error = bot.Run(c.args[0].Text(), seconds); !error.empty()) Fail(c, error);
    return bot.report();
}

}  // namespace app
