#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DataDirectory.h"
#include "engine/core/ManualClock.h"
#include "engine/log/LogCapture.h"
#include "engine/reflection/Value.h"

namespace engine {
class Component;
class GameObject;
class PreferenceStore;
class World;
}  // namespace engine

namespace app {

class SessionWindow;

// The game without a window: a world on a manual clock, its preference store and a record of
// the log. The script runner drives one, and C++ tests use it the same way.
class HeadlessSession {
  public:
    struct Options {
        // Where the store and the log file live; none keeps preferences in memory and writes
        // no log file (tests).
        std::optional<DataDirectory> dataDir;
        std::filesystem::path contentDir = HT_CONTENT_DIR;
        int fps = 60;
        std::optional<std::string> remoteConfig;  // the remote configuration's source
    };

    // Throws engine::PreferenceStoreError when the data directory's store is held by another
    // process or cannot be opened, and std::runtime_error when the directory cannot be made.
    HeadlessSession();  // in memory, at 60 fps
    explicit HeadlessSession(Options options);
    ~HeadlessSession();

    // The quit path: the world goes (its objects may still write preferences as they go), then
    // the store saves what is pending. False when that save failed: the progress since the
    // last good save is lost. Later calls, and the destructor, do nothing more.
    bool Shutdown();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    engine::World& world() { return *world_; }
    engine::PreferenceStore& prefs() { return *store_; }
    engine::ManualClock& clock() { return clock_; }
    const engine::LogCapture& log() const { return log_; }

    // --- scenes, loaded at once; false with the reasons in loadErrors() and the log ---
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    bool LoadSceneText(std::string_view json, std::string_view sourceName);
    // A scene file outside the build order (engine-level scenarios).
    bool LoadSceneFile(const std::filesystem::path& file);
    const std::vector<std::string>& loadErrors() const { return loadErrors_; }

    // --- time. Frame k of a run lands k/fps seconds of real time after the run began, rounded
    // to the microsecond, so runs never drift. They stop early once the game has quit. ---
    void SetFps(int fps);  // values below 1 become 1
    int fps() const { return fps_; }
    void RunFrames(int64_t count);
    // One run of `count` frames that calls `beforeFrame(k)` (k from 0) just before frame k, so
    // that input fed there is what frame k sees.
    void RunFrames(int64_t count, const std::function<void(int64_t)>& beforeFrame);
    // Frames until game time has moved on by `seconds`; an error when it does not get there
    // (time scale 0) within a generous number of frames, or the game quits first.
    // How many frames a run towards `gameSeconds` of game time may take before it gives up:
    // ten times the frames at time scale 1, plus ten minutes of real time (time scale 0).
    int64_t MaxFramesFor(double gameSeconds) const;
    std::string RunGameSeconds(double seconds);
    void RunRealSeconds(double seconds);

    // --- objects. Paths start at a root ("Canvas/Start"); inactive objects are found too. ---
    engine::GameObject* FindObject(std::string_view path) const;
    // Each returns an empty string on success, otherwise what went wrong.
    std::string Tap(std::string_view path);
    // `member` is "Component.Method"; `argument` is none for a method without one.
    std::string Call(std::string_view path, std::string_view member,
                     const engine::Value& argument = {});
    // `member` is "Component.field".
    std::string SetField(std::string_view path, std::string_view member,
                         const engine::Value& value);
    std::string GetField(std::string_view path, std::string_view member, engine::Value& out) const;

    // The quit path: OnApplicationQuit everywhere and a save; the store saves again when the
    // session ends.
    void Quit();

    // --- frames one at a time, for replays and bots ---
    // One frame whose real time is exactly `micros`; nothing once the game has quit.
    void StepMicros(int64_t micros);
    // One run at the session's fps: `beforeFrame` is called before each frame and ends the
    // run by returning false. It also ends when the game quits.
    void RunFramesWhile(const std::function<bool()>& beforeFrame);
    // Called after every frame the session runs (a window draws it, a recorder writes it down).
    void AddFrameListener(std::function<void()> listener);
    // Called after each scene the session loads at once: its name, or the file's full path.
    void AddLoadListener(std::function<void(const std::string&)> listener);
    // The window the session shows in, if any; not owned.
    void SetWindow(SessionWindow* window) { window_ = window; }
    SessionWindow* window() const { return window_; }

    // Why an existing object is not active in the hierarchy: "" when it is active.
    static std::string InactiveReason(const engine::GameObject& object);

  private:
    void LoadBuildOrder(const std::filesystem::path& contentDir);
    void BeginRun();
    void StepFrame();
    void StepWorld();
    void NotifyLoaded(const std::string& scene);
    std::string FindComponent(std::string_view path, std::string_view member,
                              engine::Component*& component, std::string& memberName) const;

    engine::ManualClock clock_;
    engine::LogCapture log_;
    bool logFileOpen_ = false;
    bool quitSaved_ = true;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::World> world_;
    std::vector<std::string> loadErrors_;
    int fps_ = 60;
    int64_t runStartMicros_ = 0;
    int64_t runFrame_ = 0;
    std::vector<std::function<void()>> frameListeners_;
    std::vector<std::function<void(const std::string&)>> loadListeners_;
    SessionWindow* window_ = nullptr;
};

}  // namespace app
