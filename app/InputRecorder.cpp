/*
 * Turns the frames a world has run into lines of a replay script, by comparing the world's state
 * with what was last written and putting down the differences. FrameDone drives it: the opening
 * lines once, then changes of screen size, pause state, mouse, keys and gamepad, and last a step
 * line with the frame's duration. The fields that remember what was last written must change
 * together with their lines, or later comparisons go wrong. Finish ends the script, after which
 * nothing more is added.
 */
#include "app/InputRecorder.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"
#include "engine/scene/SceneManager.h"

namespace app {

namespace {

// Enough digits that a float reads back as the same float.
std::string Exact(float value) {
    // Nine significant digits tell any two floats apart: 0.1f becomes 0.100000001. Even a long
    // result such as -1.17549435e-38 fits easily in the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // The backslash goes in ahead of the character it protects, so a"b comes out as "a\"b" and
        // a single backslash is doubled.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Indexed by a key code's distance from Mouse0, so the number of names must match the bound of 3
// in WriteKeys.
constexpr const char* kMouseButtonNames[] = {"left", "right", "middle"};

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   std::string& error) {
    // Tested before the file is opened, because opening empties it: a mistyped notes.txt is
    // refused with its contents intact. The comparison is exact, so .HTS is refused too.
    if (file.extension() != ".hts") {
        error = "a recording is a script: " + file.string() + " should end in .hts";
        return nullptr;
    }
    // The constructor is private and std::make_unique could not reach it, hence the plain new.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(file));
    recorder->out_.open(file, std::ios::out | std::ios::trunc);
    if (!recorder->out_) {
        error = "cannot write the recording " + file.string();
        // The recorder is destroyed on this return and its destructor still calls Finish, but a
        // stream that failed to open ignores what is written to it.
        return nullptr;
    }
    return recorder;
}

InputRecorder::~InputRecorder() {
    Finish();
}

void InputRecorder::Line(std::string_view text) {
    out_ << text << '\n';
}

void InputRecorder::FrameDone(engine::World& world) {
    if (finished_) return;
    // Has to precede the screen check below: the opening stores the size it writes, so the first
    // frame does not write it twice.
    if (!started_) WriteOpening(world);
    const engine::DeviceFacts& facts = world.Service<engine::Device>().facts();
    if (facts.screenWidth != screenWidth_ || facts.screenHeight != screenHeight_) {
        screenWidth_ = facts.screenWidth;
        screenHeight_ = facts.screenHeight;
        Line("device screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
    }
    if (world.applicationPaused() != paused_) {
        paused_ = world.applicationPaused();
        Line(paused_ ? "pause" : "resume");
    }
    WriteMouse(world);
    WriteKeys(world);
    WriteGamepad(world);
    // Comes after the frame's input lines, so that a script read from the top has the input in
    // place before the frame it belongs to. The duration is unscaled and in whole microseconds: a
    // frame of 16667 gives "step 16667" whatever the time scale.
    Line("step " + std::to_string(world.time().unscaledDeltaMicros));
    out_.flush();
}

void InputRecorder::WriteOpening(engine::World& world) {
    started_ = true;
    const engine::DeviceFacts& facts = world.Service<engine::Device>().facts();
    Line("# A recorded session: replay it with houndtown --script " + file_.filename().string());
    Line("player-only");
    screenWidth_ = facts.screenWidth;
    screenHeight_ = facts.screenHeight;
    Line("device screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
    Line("device model " + QuotedText(facts.model));
    Line("device memory " + std::to_string(facts.memoryMB));
    Line("device refresh " + std::to_string(facts.refreshRate));
    Line("device day " + std::to_string(facts.calendarDay));
    Line(std::string("device internet ") + (facts.internetReachable ? "on" : "off"));
    const std::string& scene = world.scenes().activeSceneName();
    if (!scene.empty()) Line("load " + QuotedText(scene));
}

// Each pass writes the one line that flips `held` and clears the edge it accounts for. Starting
// released with both edges and ending released gives press, release; ending held gives press,
// release, press. A lone change of state without an edge still gets its line, so `held` equals
// `nowHeld` on return.
void InputRecorder::WriteEdges(bool& held, bool down, bool up, bool nowHeld,
                               const std::string& press, const std::string& release) {
    // At most three lines: a tap inside one frame shows both edges and ends where it began.
    while (down || up || held != nowHeld) {
        Line(held ? release : press);
        (held ? up : down) = false;
        held = !held;
    }
}

void InputRecorder::WriteMouse(engine::World& world) {
    const engine::InputState& input = world.Service<engine::InputState>();
    // Called before WriteKeys, which puts a move ahead of a button press made in the same frame.
    if (input.mousePosition() != mouse_) {
        mouse_ = input.mousePosition();
        Line("mouse move " + Exact(mouse_.x) + " " + Exact(mouse_.y));
    }
}

void InputRecorder::WriteKeys(engine::World& world) {
    const engine::InputState& input = world.Service<engine::InputState>();
    for (size_t i = 1; i < keys_.size(); ++i) {
        const auto key = static_cast<engine::KeyCode>(i);
        // A local copy, since a bitset element cannot bind to the bool& that WriteEdges takes; the
        // result is stored back after the call.
        bool held = keys_.test(i);
        // Both codes are made signed before subtracting, so keys below Mouse0 give a negative
        // number and fail the range test. Mouse0 plus 2 gives 2, "middle".
        const int mouseButton = static_cast<int>(i) - static_cast<int>(engine::KeyCode::Mouse0);
        std::string press, release;
        if (mouseButton >= 0 && mouseButton < 3) {
            press = std::string("mouse down ") + kMouseButtonNames[mouseButton];
            release = std::string("mouse up ") + kMouseButtonNames[mouseButton];
        } else {
            const std::string name(engine::InputNames::KeyName(key));
            press = "key down " + name;
            release = "key up " + name;
        }
        WriteEdges(held, input.GetKeyDown(key), input.GetKeyUp(key), input.GetKey(key), press,
                   release);
        keys_.set(i, held);
    }
}

void InputRecorder::WriteGamepad(engine::World& world) {
    const engine::InputState& input = world.Service<engine::InputState>();
    for (size_t i = 0; i < padButtons_.size(); ++i) {
        const auto button = static_cast<engine::GamepadButton>(i);
        bool held = padButtons_.test(i);
        const std::string name(engine::InputNames::GamepadButtonName(button));
        WriteEdges(held, input.GetGamepadButtonDown(button), input.GetGamepadButtonUp(button),
                   input.GetGamepadButton(button), "gamepad " + name + " 1",
                   "gamepad " + name + " 0");
        padButtons_.set(i, held);
    }
    for (size_t i = 0; i < std::size(padAxes_); ++i) {
        const auto axis = static_cast<engine::GamepadAxis>(i);
        const float value = input.GetGamepadAxis(axis);
        // The stored values start at zero, so an axis at rest writes nothing until it first moves.
        // Its line then holds for the following frames until the value differs again.
        if (value == padAxes_[i]) continue;
        padAxes_[i] = value;
        Line("gamepad " + std::string(engine::InputNames::GamepadAxisName(axis)) + " " +
             Exact(value));
    }
}

void InputRecorder::Finish() {
    if (finished_) return;
    // Set before the line is written, so an explicit Finish followed by the destructor leaves a
    // single quit.
    finished_ = true;
    Line("quit");
    out_.flush();
}

}  // namespace app
