/*
 * Wraps one SDL window and its OpenGL context, from start-up to teardown. Open starts the
 * subsystems, then makes the window, then the context, and leaves that context current; the GL
 * calls below rely on it. A frame drains the event queue through Pump, draws, and ends with Swap,
 * so anything that reads the back buffer belongs before that swap. Sizes come in two units: window
 * coordinates for SDL's window calls and drawable pixels for GL, which differ on high density
 * displays.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/platform/SdlInputFeed.h"

namespace engine {

namespace {

// Open starts and the destructor stops exactly this set. SDL counts starts per subsystem, so both
// sides must use the same mask to stay balanced.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

// The header keeps the handle as void* so that its users need no SDL headers; this turns it back
// for SDL calls.
SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// A variable that is set but empty counts as unset. The driver name must be exactly "offscreen".
bool HasDisplayVariable() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || offscreen;
}

}  // namespace

bool SdlWindow::DisplayAvailable() {
    if (!HasDisplayVariable()) return false;
    // SDL counts subsystem starts, so the matching quit below only undoes this one and a window
    // that is already open keeps its video.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Read into a local before the quit, since the displays can only be counted while video runs.
    const bool displays = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return displays;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Created as soon as the subsystems are up, so that its destructor stops them again on every
    // later return, failures included.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window->window_) {
        // The message is copied out before the return destroys the half-built window, whose SDL
        // clean-up could change it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(AsWindow(window->window_));
    if (!window->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(AsWindow(window->window_), window->context_);
    return window;
}

SdlWindow::~SdlWindow() {
    // Teardown runs in the reverse order of Open: context, window, subsystems. The null checks
    // cover an Open that failed part way.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(kSubsystems);
}

WindowEvents SdlWindow::PumpEvents(SdlInputFeed& feed) {
    return Pump(&feed);
}

WindowEvents SdlWindow::PumpEvents() {
    return Pump(nullptr);
}

// Handles one whole drain of the queue. Quit and window events end here and do not reach the feed;
// the rest goes to it, or is dropped when `feed` is null. When focus changes several times in one
// drain, the last change wins.
WindowEvents SdlWindow::Pump(SdlInputFeed* feed) {
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            events.closeRequested = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    events.closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events.focused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    events.focused = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    events.resized = true;
                    break;
                default:
                    break;
            }
            continue;
        }
        // Key repeats are skipped, so holding F11 counts as one press. The flag flips instead of
        // being set: two presses in one drain cancel out, as two toggles would.
        if (event.type == SDL_KEYDOWN && !event.key.repeat &&
            event.key.keysym.scancode == SDL_SCANCODE_F11)
            events.fullscreenToggled = !events.fullscreenToggled;
        if (feed) feed->Handle(event);
    }
    return events;
}

void SdlWindow::SetPointerCaptured(bool captured) {
    // The state changes only when SDL accepts the mode, so a refused capture is tried again on the
    // next call.
    if (captured == pointerCaptured_) return;
    // Refused where the platform has no relative mode; the pointer then stays free.
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0) pointerCaptured_ = captured;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(AsWindow(window_));
}

void SdlWindow::ClearScreen() {
    // Drawing may have left another framebuffer bound; 0 is the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixelWidth(), pixelHeight());
    // glClear obeys the depth mask, so with depth writes off the old depth would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool SdlWindow::SetFullscreen(bool on) {
    return SDL_SetWindowFullscreen(AsWindow(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop flag contains the plain full-screen bit, so the test is for any overlap and
    // holds for either kind of full screen.
    return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::Resize(int width, int height) {
    SDL_SetWindowSize(AsWindow(window_), width, height);
}

bool SdlWindow::SetVsync(bool on) {
    // The swap interval belongs to the current context, so this needs Open's context to be
    // current.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    return h;
}

int SdlWindow::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
    return w;
}

int SdlWindow::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
    return h;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    // The index is negative on failure, and SDL gives a rate of 0 when it is unknown; both fall
    // through to 60.
    const int display = SDL_GetWindowDisplayIndex(AsWindow(window_));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::string SdlWindow::rendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

std::vector<uint8_t> SdlWindow::ReadPixels(int& width, int& height) const {
    width = pixelWidth();
    height = pixelHeight();
    // Four bytes per pixel. For a 3 by 2 picture a row is 12 bytes, and the flip below copies
    // output row 0 from byte 12 and row 1 from byte 0.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, which the row size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return topDown;
}

bool SdlWindow::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = ReadPixels(width, height);
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to save";
        return false;
    }
    // The picture is opaque whatever alpha the UI left behind.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Encoded in memory and written here, because the encoder's own file writes go unchecked:
    // a full disk would leave an empty file reported as saved.
    std::vector<char> png;
    // Captures nothing, so that it converts to the plain function pointer the encoder takes; the
    // vector travels through `context`. Appending keeps the bytes right however many pieces
    // arrive.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<char>*>(context);
        bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) {
        error = "cannot encode the screenshot " + file.string();
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a write that fails only at the end still shows in the
    // check below.
    out.close();
    if (!out) {
        error = "cannot write the screenshot " + file.string() + " (" + std::to_string(png.size()) +
                " bytes): " + std::strerror(errno);
        // The reason is already recorded above. Removing the partial file is best effort, and its
        // own failure neither throws nor replaces that reason.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return false;
    }
    return true;
}

int SdlWindow::SystemMemoryMB() {
    return SDL_GetSystemRAM();
}

}  // namespace engine
