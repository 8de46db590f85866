/*
 * Runs the game in a desktop window, from its command-line flags to its exit code. A run with a
 * script is handed to the script runner; otherwise the data files, window and sound are opened, a
 * world is built on them and the first scene is loaded. Each frame then pumps window events, steps
 * the world, draws, feeds the sound, swaps and paces. Shutdown order matters: the world borrows
 * the preference store and the clock, so it must go before them, and the last save follows its
 * destruction.
 */
#include "app/WindowedApp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/AdsProfileOption.h"
#include "app/DataDirectory.h"
#include "app/HeadlessApp.h"
#include "app/InputRecorder.h"
#include "app/OnlineServices.h"
#include "app/ScriptRunner.h"
#include "app/WindowFrame.h"
#include "app/WindowSettings.h"
#include "app/WindowedScriptApp.h"
#include "engine/core/SteadyClock.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/BrowserLauncher.h"
#include "engine/device/Device.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlAudioOutput.h"
#include "engine/platform/SdlInputFeed.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiRenderer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceStoreError.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/SaveFailureNotice.h"
#include "packages/adnetwork/AdNetwork.h"

namespace app {

namespace {

// Today in the local time zone, as days since 1970-01-01.
int LocalCalendarDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The zone's offset is added before dividing: at 82800 seconds with an offset of 7200, the sum
    // 90000 gives day 1, while UTC is still on day 0.
    return static_cast<int>((static_cast<int64_t>(now) + local.tm_gmtoff) / 86400);
}

// /proc/meminfo's total, falling back to SDL's figure.
int SystemMemoryMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    // Each pass reads a key and a number, then drops the rest of the line. A line that does not
    // fit this form ends the loop and leads to the fallback.
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:") return static_cast<int>(kilobytes / 1024);
        meminfo.ignore(256, '\n');
    }
    return engine::SdlWindow::SystemMemoryMB();
}

// Called before the first scene loads and again after each resize, so the calendar day and memory
// are refreshed then too. The screen size is in pixels, which can differ from the window units
// that the saved settings use.
void DescribeDevice(engine::World& world, const engine::SdlWindow& window) {
    engine::Device& device = world.Service<engine::Device>();
    engine::DeviceFacts& facts = device.facts();
    facts.model = "Desktop";
    facts.memoryMB = SystemMemoryMB();
    facts.refreshRate = window.refreshRate();
    facts.screenWidth = window.pixelWidth();
    facts.screenHeight = window.pixelHeight();
    facts.calendarDay = LocalCalendarDay();
    device.SetUrlOpener(&engine::BrowserLauncher::Open);
}

// Everything the game writes lives here; the members go in reverse order, so the world lets
// go of the store before its last save and the log file closes last.
struct GameFiles {
    std::unique_ptr<engine::PreferenceStore> store;
    std::filesystem::path windowFile;
    std::filesystem::path analyticsFile;
    bool logFileOpen = false;
    // A destructor's body runs before its members are destroyed, so the store has to be released
    // explicitly here to go while the log file is still open.
    ~GameFiles() {
        store.reset();
        if (logFileOpen) engine::Log::CloseFile();
    }
};

// Returns 0 or the exit code to quit with. Whatever was opened before a failure belongs to
// `files`, which releases it when the caller returns.
int OpenFiles(const CommandLine::Options& options, GameFiles& files, std::ostream& err) {
    std::string error;
    auto dataDir =
        DataDirectory::Locate(options.dataDir, DataDirectory::ProcessEnvironment(), error);
    if (!dataDir || !dataDir->Create(error)) {
        err << "houndtown: " << error << std::endl;
        return HeadlessApp::kDataUnavailable;
    }
    try {
        // The store first: a game refused its store must not take over the log file.
        files.store = engine::PreferenceStore::OpenFile(dataDir->PreferencesFile());
    } catch (const engine::PreferenceStoreError& e) {
        err << "houndtown: cannot open the preferences in " << dataDir->root().string() << ": "
            << e.what() << std::endl;
        return HeadlessApp::kDataUnavailable;
    }
    // A log file that cannot be opened does not stop the game; the flag only records whether there
    // is one to close.
    files.logFileOpen = engine::Log::SetFile(dataDir->LogFile());
    files.analyticsFile = dataDir->AnalyticsFile();
    files.windowFile = WindowSettings::FileIn(dataDir->root());
    return 0;
}

// Loads the requested scene, or the first in the build order when none is named. An unknown
// requested name gets the bad-script code, while an unreadable or empty order and a scene that
// fails to load get the general failure code.
int LoadFirstScene(engine::World& world, const std::optional<std::string>& requested,
                   std::ostream& err) {
    std::string error;
    auto order =
        engine::BuildOrder::Load(std::filesystem::path(HT_CONTENT_DIR) / "build.json", error);
    if (!order) {
        err << "houndtown: no scenes can be loaded: " << error << std::endl;
        return ScriptRunner::kFailed;
    }
    world.scenes().SetBuildOrder(std::move(*order));
    // Read back from the scene manager because `order` has just been moved from.
    const engine::BuildOrder& scenes = world.scenes().buildOrder();
    std::string name;
    if (requested) {
        if (scenes.IndexOf(*requested) < 0) {
            err << "houndtown: --scene " << *requested << ": not in the build order" << std::endl;
            return ScriptRunner::kBadScript;
        }
        name = *requested;
    } else if (const engine::BuildOrder::Entry* first = scenes.At(0)) {
        name = first->name;
    } else {
        err << "houndtown: the build order has no scenes" << std::endl;
        return ScriptRunner::kFailed;
    }
    if (world.scenes().LoadSceneNow(name)) return 0;
    err << "houndtown: scene " << name << ":";
    for (const std::string& e : world.scenes().lastErrors()) err << "\n  " << e;
    err << std::endl;
    return ScriptRunner::kFailed;
}

// Holds the loop to a frame rate, either through the display's sync or by sleeping until a moving
// deadline. Call it once per frame after the swap, so the time spent on the frame counts towards
// its period.
class FramePacer {
  public:
    // A positive target frame rate is kept by sleeping; otherwise the swap waits for the
    // display, or, when the driver will not, the display's rate is kept by sleeping.
    void Wait(engine::SdlWindow& window, int targetFrameRate, int refreshRate) {
        const bool wantVsync = targetFrameRate <= 0;
        // The driver is asked only when the wish changes, not every frame. A refused request is
        // therefore not repeated while the wish stays the same, and sleeping takes over.
        if (vsyncWanted_ != (wantVsync ? 1 : 0)) {
            vsyncWanted_ = wantVsync ? 1 : 0;
            vsyncOn_ = window.SetVsync(wantVsync) && wantVsync;
        }
        if (vsyncOn_) return;
        const int fps = targetFrameRate > 0 ? targetFrameRate : std::max(refreshRate, 1);
        const auto period = std::chrono::microseconds(1'000'000 / fps);
        const auto now = std::chrono::steady_clock::now();
        // The deadline advances by one period, so small oversleeps do not add up, but it never
        // falls more than one period behind now. At 60 frames per second the period is 16666
        // microseconds: after a 100 ms stall the deadline is pulled up to 16.7 ms ago instead of
        // letting a burst of frames catch up. The same limit covers a deadline left stale while
        // sync was on.
        next_ = std::max(next_ + period, now - period);
        if (next_ > now) std::this_thread::sleep_until(next_);
    }

  private:
    int vsyncWanted_ = -1;  // -1 until first asked (an optional<bool> trips g++ 12 at -O3)
    bool vsyncOn_ = false;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// The whole text must be a number: "12x" stops before its end, an empty text or one too large for
// 64 bits sets an error, and zero and negatives fail the last test.
bool ParseFrames(const std::string& text, int64_t& frames) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, frames);
    return ec == std::errc() && ptr == end && frames > 0;
}

}  // namespace

// Takes the window flags out of `args` and leaves the others there in their order for another
// parser. On failure it returns nothing, sets `error` and does not change `args`.
std::optional<WindowedApp::Options> WindowedApp::TakeFlags(std::vector<std::string>& args,
                                                           std::string& error) {
    Options options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Without an equals sign the search gives npos and the whole argument is the flag;
        // "--frames=60" gives "--frames" and, below, the value "60".
        const std::string flag = arg.substr(0, arg.find('='));
        // Compares the whole argument, so "--windowed=1" is not taken here and goes to the
        // remaining arguments.
        if (arg == "--windowed") {
            options.windowed = true;
            continue;
        }
        if (flag != "--frames" && flag != "--screenshot" && flag != "--record") {
            rest.push_back(arg);
            continue;
        }
        std::string value;
        if (flag.size() < arg.size()) {
            value = arg.substr(flag.size() + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is consumed as the value even when it looks like a flag itself.
            value = args[++i];
        } else {
            error = "option " + flag + " needs a value";
            return std::nullopt;
        }
        if (flag == "--frames") {
            int64_t frames = 0;
            if (!ParseFrames(value, frames)) {
                error = "option --frames needs a whole number above 0, not \"" + value + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (value.empty()) {
            error = "option " + flag + " needs a non-empty value";
            return std::nullopt;
        } else if (flag == "--record") {
            options.record = value;
        } else {
            options.screenshot = value;
        }
    }
    if (options.screenshot && !options.frames) {
        error = "option --screenshot needs --frames N to say when to take it";
        return std::nullopt;
    }
    // These flags make sense only with a window, so each of them asks for one even without
    // --windowed.
    if (options.frames || options.screenshot || options.record) options.windowed = true;
    args = std::move(rest);
    return options;
}

std::string WindowedApp::Usage() {
    return "window flags:\n"
           "  --windowed         open the window or fail (exit code 4); the default when a\n"
           "                     display is available\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  save the last frame as a PNG (needs --frames)\n"
           "  --record FILE.hts  write the session down as a script that replays it; with\n"
           "                     --script, what the script's inputs did\n"
           "  --windowed --script FILE  run the script in the window (its input is ignored)\n";
}

bool WindowedApp::DisplayAvailable() {
    return engine::SdlWindow::DisplayAvailable();
}

// Plays until the window closes, the game quits or the frame limit is reached, and returns the
// exit code. Failures before the world exists return at once; a scene that fails to load still
// goes through the full shutdown.
int WindowedApp::Run(const CommandLine::Options& common, const Options& window, std::ostream& out,
                     std::ostream& err) {
    if (common.script) return WindowedScriptApp::Run(common, window, out, err);
    std::string profileError;
    // Resolved before any file is opened, so a bad profile ends the run without touching the data
    // directory.
    auto adsProfile =
        AdsProfileOption::Resolve(common.adsProfile, adnet::AdProfile::Demo(), profileError);
    if (!adsProfile) {
        err << "houndtown: " << profileError << std::endl;
        return ScriptRunner::kBadScript;
    }
    GameFiles files;
    if (int code = OpenFiles(common, files, err); code != 0) return code;

    std::string error;
    WindowSettings placement = WindowSettings::Load(files.windowFile, error);
    if (!error.empty()) engine::Log::Warning(error);
    engine::SdlWindow::Options shape;
    shape.width = placement.width;
    shape.height = placement.height;
    shape.fullscreen = placement.fullscreen;
    auto sdlWindow = engine::SdlWindow::Open(shape, error);
    if (!sdlWindow) {
        err << "houndtown: " << error << std::endl;
        return kNoWindow;
    }
    engine::Log::Info("window open: " + sdlWindow->rendererName());
    auto audio = engine::SdlAudioOutput::Open(error);
    // Sound is optional: without an output the game runs on, and the loop skips the audio update.
    if (!audio) engine::Log::Warning(error);

    std::unique_ptr<InputRecorder> recorder;
    if (window.record && !(recorder = InputRecorder::Open(*window.record, error))) {
        err << "houndtown: " << error << std::endl;
        return ScriptRunner::kFailed;
    }
    engine::SteadyClock clock;
    int code = 0;
    {
        // Locals go in reverse order, so the input feed is destroyed first, then the world, then
        // the UI renderer, all while the window outside this block is still open.
        auto ui = std::make_unique<engine::UiRenderer>();
        engine::World world(clock);
        // The world gets a plain pointer; `files` keeps ownership and outlives this block.
        world.SetPreferenceStore(files.store.get());
        world.Service<engine::SaveFailureNotice>();
        world.Service<adnet::AdNetwork>().SetProfile(*adsProfile);
        OnlineServices::Attach(world, files.analyticsFile, common.remoteConfig);
        world.Service<engine::RenderSystem>().SetBackend(
            std::make_unique<engine::GlRenderBackend>());
        DescribeDevice(world, *sdlWindow);
        engine::SdlInputFeed feed(world);
        feed.SetScreenSize(sdlWindow->width(), sdlWindow->height(), sdlWindow->pixelWidth(),
                           sdlWindow->pixelHeight());
        code = LoadFirstScene(world, common.scene, err);
        if (recorder && code == 0) recorder->SceneLoaded(world.scenes().activeSceneName());
        FramePacer pacer;
        // Frames count from 1 so that they compare directly with --frames. A failed scene load
        // leaves `code` non-zero and the body never runs.
        for (int64_t frame = 1; code == 0; ++frame) {
            const engine::WindowEvents events = sdlWindow->PumpEvents(feed);
            if (events.closeRequested) break;
            // Set only when the focus changed. Held keys are released on losing it, because their
            // key-up events may go to another window and leave them stuck down.
            if (events.focused) {
                if (!*events.focused) world.Service<engine::InputState>().ReleaseAll();
                world.SetApplicationPaused(!*events.focused);
            }
            if (events.fullscreenToggled) {
                // Notes the state being asked for; the window's actual state is read back before
                // saving, so a refused change is not stored.
                placement.fullscreen = !sdlWindow->fullscreen();
                if (!sdlWindow->SetFullscreen(placement.fullscreen))
                    engine::Log::Warning("the window cannot change to or from full screen here");
            }
            if (events.resized) {
                // The full-screen size is not remembered, so the saved size stays that of the
                // ordinary window.
                if (!sdlWindow->fullscreen())
                    placement.SetSize(sdlWindow->width(), sdlWindow->height());
                DescribeDevice(world, *sdlWindow);
                feed.SetScreenSize(sdlWindow->width(), sdlWindow->height(), sdlWindow->pixelWidth(),
                                   sdlWindow->pixelHeight());
            }
            world.Step();
            if (recorder) recorder->FrameDone(world);  // the frame that quits too
            // Leaves before drawing, so the frame in which the game quits is stepped and recorded
            // but not shown.
            if (world.quitRequested()) break;
            sdlWindow->SetPointerCaptured(world.Service<engine::InputState>().pointerCaptured());
            WindowFrame::Draw(world, *sdlWindow, *ui);
            if (audio) audio->Update(world);
            // With --frames 3, the third frame is stepped and drawn, then saved if asked. This
            // comes before the swap, since a back buffer's contents are not guaranteed after one.
            if (window.frames && frame >= *window.frames) {
                if (window.screenshot && !sdlWindow->SaveScreenshot(*window.screenshot, error)) {
                    err << "houndtown: " << error << std::endl;
                    code = ScriptRunner::kFailed;
                } else if (window.screenshot) {
                    out << "houndtown: saved " << window.screenshot->string() << std::endl;
                }
                break;
            }
            sdlWindow->Swap();
            pacer.Wait(*sdlWindow, engine::Application::targetFrameRate(),
                       world.Service<engine::Device>().facts().refreshRate);
        }
        // The recording is finished before the world quits, so nothing done during shutdown
        // becomes part of it.
        if (recorder) recorder->Finish();
        placement.fullscreen = sdlWindow->fullscreen();
        // Losing the window's placement is only logged and does not change the exit code, unlike
        // losing the preferences below.
        if (!placement.Save(files.windowFile, error)) engine::Log::Warning(error);
        world.Quit();   // OnApplicationQuit everywhere and a save, once
        audio.reset();  // the sound thread stops before the voices' world goes
    }
    // The world's objects may still write as they go: the last save comes after them.
    if (files.store->HasUnsavedChanges() && !files.store->Save()) {
        err << "houndtown: the preferences could not be saved when the game quit ("
            << files.store->saveFailure() << "): the progress since the last save is lost"
            << std::endl;
        // An earlier failure keeps its own code; a failed save is reported through the exit code
        // only when the run had otherwise succeeded.
        if (code == 0) code = HeadlessApp::kNotSaved;
    }
    return code;
}

}  // namespace app
