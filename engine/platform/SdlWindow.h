#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/WindowEvents.h"

namespace engine {

class SdlInputFeed;

// A desktop window with an OpenGL 3.3 core context, made current on the calling thread.
// SDL's video and game-controller subsystems live as long as the window.
class SdlWindow {
  public:
    struct Options {
        std::string title = "Houndtown";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool fullscreen = false;  // on the desktop's own resolution
    };

    // Whether a window can be opened here: DISPLAY or WAYLAND_DISPLAY is set (or SDL is told
    // to draw off screen) and SDL's video starts. Leaves SDL as it found it.
    static bool DisplayAvailable();
    // Null, with the reason in `error`, when the window or its context cannot be made.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drains SDL's queue: input goes to `feed`, window events are returned. F11 reports
    // fullscreenToggled for the caller to act on; it reaches the feed too.
    WindowEvents PumpEvents(SdlInputFeed& feed);
    // Drains SDL's queue dropping the input (a script is playing).
    WindowEvents PumpEvents();
    // Hides the pointer and holds it in the window (relative motion), or lets it go.
    void SetPointerCaptured(bool captured);
    void Swap();
    // Paints the whole back buffer black, depth cleared too.
    void ClearScreen();
    // Full screen at the desktop's resolution, or back to the window's own size; false when
    // the platform refuses.
    bool SetFullscreen(bool on);
    bool fullscreen() const;
    // Asks for a new size in window coordinates (the window manager may still refuse).
    void Resize(int width, int height);
    // Waits for the display's refresh on every swap; false when the driver cannot.
    bool SetVsync(bool on);

    int width() const;  // in SDL's window coordinates
    int height() const;
    int pixelWidth() const;  // of the drawable, in pixels
    int pixelHeight() const;
    int refreshRate() const;  // Hz of the window's display; 60 when it does not say
    std::string rendererName() const;

    // The back buffer as RGBA rows from the top (as image files are stored).
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    // Writes the back buffer as a PNG; false with the reason in `error`.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

    // The machine's memory in MB, as SDL reads it.
    static int SystemMemoryMB();

  private:
    SdlWindow() = default;
    WindowEvents Pump(SdlInputFeed* feed);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool pointerCaptured_ = false;
};

}  // namespace engine
