/*
 * Turns script commands into calls on the world's simulated AdNetwork. Run looks the command up in
 * a shared table of member functions, and the handler fetches the network from the session's world
 * when it runs. Fill, NoFill, Fail, Latency and Consent set up how the network behaves and answer
 * "ok", while Finish, Skip and Close act on the advert on screen and can fail.
 */
#include "app/ScriptAdControls.h"

#include <optional>

#include "app/HeadlessSession.h"
#include "app/ScriptError.h"
#include "engine/core/World.h"
#include "packages/adnetwork/AdNetwork.h"

namespace app {

namespace {

// The format is optional: with no argument the network gets nullopt in place of one named format.
std::optional<adnet::AdFormat> FormatOf(const ScriptCommand& c) {
    if (c.args.empty()) return std::nullopt;
    return adnet::ParseAdFormat(c.args[0].Text());
}

// The answer for the transcript, or the failure when nothing is on screen.
std::string Outcome(const ScriptCommand& c, const std::string& error) {
    // An empty error string means success; otherwise the command's name is put in front of the
    // network's reason.
    if (!error.empty()) throw ScriptError(ScriptError::Kind::Failed, c.line, c.name + ": " + error);
    return "ok";
}

}  // namespace

const ScriptHandlerTable<ScriptAdControls>& ScriptAdControls::Table() {
    // Built on first use and shared by every instance, since the entries are member pointers and
    // the object is supplied in Run.
    static const ScriptHandlerTable<ScriptAdControls> table = {
        {"ads fill", &ScriptAdControls::Fill},     {"ads no-fill", &ScriptAdControls::NoFill},
        {"ads fail", &ScriptAdControls::Fail},     {"ads latency", &ScriptAdControls::Latency},
        {"ads finish", &ScriptAdControls::Finish}, {"ads skip", &ScriptAdControls::Skip},
        {"ads close", &ScriptAdControls::Close},   {"ads consent", &ScriptAdControls::Consent},
    };
    return table;
}

bool ScriptAdControls::Handles(std::string_view name) {
    return Table().Handles(name);
}

std::string ScriptAdControls::Run(const ScriptCommand& command) {
    return Table().Run(*this, command);
}

std::string ScriptAdControls::Fill(const ScriptCommand& c) {
    session_.world().Service<adnet::AdNetwork>().SetFill(FormatOf(c), true);
    return "ok";
}

std::string ScriptAdControls::NoFill(const ScriptCommand& c) {
    session_.world().Service<adnet::AdNetwork>().SetFill(FormatOf(c), false);
    return "ok";
}

std::string ScriptAdControls::Fail(const ScriptCommand& c) {
    session_.world().Service<adnet::AdNetwork>().FailNextShow(FormatOf(c));
    return "ok";
}

std::string ScriptAdControls::Latency(const ScriptCommand& c) {
    // The argument is a whole number of milliseconds and is read without a size check, so the
    // command must arrive with it.
    session_.world().Service<adnet::AdNetwork>().SetLatencyMs(c.args[0].value.As<int>());
    return "ok";
}

std::string ScriptAdControls::Finish(const ScriptCommand& c) {
    return Outcome(c, session_.world().Service<adnet::AdNetwork>().Finish());
}

std::string ScriptAdControls::Skip(const ScriptCommand& c) {
    return Outcome(c, session_.world().Service<adnet::AdNetwork>().Skip());
}

std::string ScriptAdControls::Close(const ScriptCommand& c) {
    return Outcome(c, session_.world().Service<adnet::AdNetwork>().Close());
}

}  // namespace app

namespace app {

std::string ScriptAdControls::Consent(const ScriptCommand& c) {
    const std::string& answer = c.args[0].Text();
    // Only the two exact words pass. Without this check a misspelt "requird" would reach the
    // comparison below and count as not required.
    if (answer != "required" && answer != "not-required")
        throw ScriptError(ScriptError::Kind::Failed, c.line,
                          "ads consent: required or not-required, not \"" + answer + "\"");
    session_.world().Service<adnet::AdNetwork>().SetConsentRequired(answer == "required");
    return "ok";
}

}  // namespace app
