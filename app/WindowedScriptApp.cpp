/*
 * Runs a script through HeadlessApp::Run with a window, and optionally an input recorder and
 * sound, hooked onto its session. Run opens these first and gives up with a separate exit code if
 * the data directory, window or recorder fails. The attach callback then connects them to the
 * session it is handed, and from there the frame listeners drive them.
 */
#include "app/WindowedScriptApp.h"

#include <memory>
#include <string>

#include "app/DataDirectory.h"
#include "app/HeadlessApp.h"
#include "app/HeadlessSession.h"
#include "app/InputRecorder.h"
#include "app/ScriptRunner.h"
#include "app/ScriptWindowView.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlAudioOutput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderSystem.h"

namespace app {

int WindowedScriptApp::Run(const CommandLine::Options& common, const WindowedApp::Options& window,
                           std::ostream& out, std::ostream& err) {
    if (window.frames || window.screenshot) {
        err << "houndtown: --frames and --screenshot are for play; a script runs its own frames "
               "and takes its screenshots with the screenshot command\n";
        return ScriptRunner::kBadScript;
    }
    std::string error;
    auto dataDir =
        DataDirectory::Locate(common.dataDir, DataDirectory::ProcessEnvironment(), error);
    if (!dataDir) {
        err << "houndtown: " << error << std::endl;
        return HeadlessApp::kDataUnavailable;
    }
    auto sdlWindow = engine::SdlWindow::Open({}, error);
    if (!sdlWindow) {
        err << "houndtown: " << error << std::endl;
        return WindowedApp::kNoWindow;
    }
    sdlWindow->SetVsync(false);  // the manual clock sets the pace: as fast as it draws
    std::unique_ptr<InputRecorder> recorder;
    // The recorder is opened only when a recording was asked for; otherwise it stays null and the
    // later checks skip it.
    if (window.record && !(recorder = InputRecorder::Open(*window.record, error))) {
        err << "houndtown: " << error << std::endl;
        return ScriptRunner::kFailed;
    }
    // The script's frames set the sound's pace (see OpenInStep); a run goes on without it.
    auto audio = engine::SdlAudioOutput::OpenInStep(error);
    if (!audio) engine::Log::Warning(error);
    std::unique_ptr<ScriptWindowView> view;
    // Captures Run's locals by reference, as do the listeners added inside, so those locals must
    // outlive the HeadlessApp::Run call below.
    auto attach = [&](HeadlessSession& session) {
        engine::World& world = session.world();
        world.Service<engine::RenderSystem>().SetBackend(
            std::make_unique<engine::GlRenderBackend>());
        engine::DeviceFacts& facts = world.Service<engine::Device>().facts();
        facts.screenWidth = sdlWindow->pixelWidth();
        facts.screenHeight = sdlWindow->pixelHeight();
        // The view needs the session, which arrives only through this callback. Run's `view` keeps
        // ownership and the session gets a raw pointer.
        view = std::make_unique<ScriptWindowView>(*sdlWindow, session, dataDir->root());
        session.SetWindow(view.get());
        if (recorder) {
            session.AddLoadListener(
                [&recorder](const std::string& s) { recorder->SceneLoaded(s); });
            // `world` is itself a reference, so the capture binds to the World and stays valid
            // after attach returns.
            session.AddFrameListener([&recorder, &world] { recorder->FrameDone(world); });
        }
        session.AddFrameListener([&view] { view->ShowFrame(); });
        if (audio) session.AddFrameListener([&audio, &world] { audio->Step(world); });
    };
    const int code = HeadlessApp::Run(common, out, err, attach);
    // Reached whatever the exit code, so a failed script's recording is finished too.
    if (recorder) recorder->Finish();
    return code;
}

}  // namespace app
