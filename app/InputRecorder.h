#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}  // namespace engine

namespace app {

// Writes a session down as a player-only script that replays it exactly: the device and the
// first scene, then for every frame the input changes the world latched for it (keys, mouse,
// wheel, gamepad, going to the background and back) and a `step` of that frame's real
// duration. Lines are flushed frame by frame, so a crash keeps what was played.
class InputRecorder {
  public:
    // Null, with the reason in `error`, when the file cannot be written.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file,
                                               std::string& error);
    ~InputRecorder();  // finishes
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // After each frame the world has run; the first one also writes the opening lines.
    void FrameDone(engine::World& world);
    // Ends the script with `quit`; later frames are not written.
    void Finish();

    const std::filesystem::path& file() const { return file_; }

  private:
    explicit InputRecorder(std::filesystem::path file) : file_(std::move(file)) {}

    void WriteOpening(engine::World& world);
    void WriteKeys(engine::World& world);
    void WriteGamepad(engine::World& world);
    void WriteMouse(engine::World& world);
    // The presses and releases that leave a key held as it is now, with the edges it showed.
    void WriteEdges(bool& held, bool down, bool up, bool nowHeld, const std::string& press,
                    const std::string& release);
    void Line(std::string_view text);

    std::filesystem::path file_;
    std::ofstream out_;
    bool started_ = false;
    bool finished_ = false;
    std::bitset<static_cast<size_t>(engine::KeyCode::Count)> keys_;
    std::bitset<static_cast<size_t>(engine::GamepadButton::Count)> padButtons_;
    float padAxes_[static_cast<size_t>(engine::GamepadAxis::Count)] = {};
    engine::Vector2 mouse_;
    bool paused_ = false;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace app
