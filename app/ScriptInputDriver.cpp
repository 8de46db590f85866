/*
 * Turns pointer, key and gamepad commands into calls on the world's InputState and reports in
 * words what was done. Run looks the command name up in one static table and calls the matching
 * member function. Click, touch, drag and hold run the session's frames themselves and feed the
 * input in as those frames pass, while the plain press, release and move commands leave it to a
 * later command to run frames. The handlers rely on the parser having checked the number and kind
 * of the arguments.
 */
#include "app/ScriptInputDriver.h"

#include <algorithm>
#include <cmath>

#include "app/HeadlessSession.h"
#include "app/ScriptError.h"
#include "app/WidgetLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiInput.h"

namespace app {

namespace {

// The same numbering the parser gives to mouse buttons: left 0, right 1, middle 2.
constexpr int kLeftButton = 0;
constexpr int kFinger = 0;

const char* ButtonName(int button) {
    return button == 0 ? "left" : button == 1 ? "right" : "middle";
}

}  // namespace

// The names here have to equal the grammar's command names letter for letter, inner blank
// included, since the lookup uses the name the parser copied from there. A new input command needs
// an entry in both tables.
const ScriptHandlerTable<ScriptInputDriver>& ScriptInputDriver::Table() {
    static const ScriptHandlerTable<ScriptInputDriver> table = {
        {"click", &ScriptInputDriver::Click},
        {"touch", &ScriptInputDriver::Touch},
        {"drag", &ScriptInputDriver::Drag},
        {"mouse move", &ScriptInputDriver::MouseMove},
        {"mouse down", &ScriptInputDriver::MouseDown},
        {"mouse up", &ScriptInputDriver::MouseUp},
        {"mouse wheel", &ScriptInputDriver::MouseWheel},
        {"key down", &ScriptInputDriver::KeyDown},
        {"key up", &ScriptInputDriver::KeyUp},
        {"hold", &ScriptInputDriver::Hold},
        {"gamepad", &ScriptInputDriver::Gamepad},
    };
    return table;
}

bool ScriptInputDriver::Handles(std::string_view name) {
    return Table().Handles(name);
}

// Call this after Handles has said yes to the name: the table uses what its lookup finds without
// testing for a miss.
std::string ScriptInputDriver::Run(const ScriptCommand& command) {
    return Table().Run(*this, command);
}

engine::InputState& ScriptInputDriver::input() {
    return session_.world().Service<engine::InputState>();
}

// Rounds to the nearest frame: 0.5 seconds at 60 fps is 30 frames. At 30 fps, 0.01 seconds rounds
// to 0 and is raised to 1, which also keeps Drag from dividing by zero.
int64_t ScriptInputDriver::FramesFor(float seconds) const {
    return std::max<int64_t>(1, std::llround(static_cast<double>(seconds) * session_.fps()));
}

std::string ScriptInputDriver::FrameReport() const {
    return "frame " + std::to_string(session_.world().time().frameCount);
}

// Needs args[first] and args[first + 1] to hold floats. The grammar reads coordinates as Number,
// which stores a float even for a whole number such as 5.
engine::Vector2 ScriptInputDriver::PointArg(const ScriptCommand& c, size_t first) {
    return {c.args[first].value.As<float>(), c.args[first + 1].value.As<float>()};
}

// --- pointer ---

std::string ScriptInputDriver::Click(const ScriptCommand& c) {
    WidgetLocator::Spot spot;
    if (std::string error = WidgetLocator::Locate(session_, c.args[0].Text(), spot); !error.empty())
        throw ScriptError(ScriptError::Kind::Failed, c.line, "cannot click: " + error);
    // Where the press will land, seen before it happens: the frame after may change the UI.
    std::string landed;
    // A hit on the widget's own child still counts as clicking the widget, while a hit on another
    // object is reported as covering it. Neither that nor an empty hit fails the command: the
    // press goes ahead at the same point.
    const std::string at = " at " + WidgetLocator::Describe(spot.centre);
    if (!spot.hit)
        landed = "clicked" + at + ", where no widget takes clicks";
    else if (spot.hit == spot.widget)
        landed = "clicked " + spot.widget->Path() + at;
    else if (WidgetLocator::IsOn(*spot.hit, *spot.widget))
        landed = "clicked " + spot.widget->Path() + at + ", on its child " + spot.hit->Path();
    else
        landed = "the click" + at + " landed on " + spot.hit->Path() + ", which covers " +
                 spot.widget->Path();
    engine::InputState& in = input();
    // The press and the release go into separate frames, so that the button can be seen down
    // before it comes up.
    session_.RunFrames(2, [&](int64_t frame) {
        if (frame == 0) {
            in.MoveMouse(spot.centre);
            in.PressMouseButton(kLeftButton);
        } else {
            in.ReleaseMouseButton(kLeftButton);
        }
    });
    return "ok: " + landed + ", " + FrameReport();
}

std::string ScriptInputDriver::Touch(const ScriptCommand& c) {
    const engine::Vector2 point = PointArg(c, 0);
    engine::GameObject* hit = session_.world().Service<engine::UiInput>().Raycast(point);
    engine::InputState& in = input();
    session_.RunFrames(2, [&](int64_t frame) {
        in.Touch(kFinger, frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                 point);
    });
    return "ok: touched " + WidgetLocator::Describe(point) +
           (hit ? " on " + hit->Path() : std::string(", where no widget takes taps")) + ", " +
           FrameReport();
}

std::string ScriptInputDriver::Drag(const ScriptCommand& c) {
    const engine::Vector2 from = PointArg(c, 0);
    const engine::Vector2 to = PointArg(c, 2);
    const int64_t steps = FramesFor(c.args[4].value.As<float>());
    engine::InputState& in = input();
    // Down at the start, one movement a frame, up at the end: steps + 2 frames.
    session_.RunFrames(steps + 2, [&](int64_t frame) {
        if (frame == 0) {
            in.MoveMouse(from);
            in.PressMouseButton(kLeftButton);
        } else if (frame <= steps) {
            // Runs from 1/steps up to exactly 1, so the pointer reaches the end point before the
            // button comes up. With 30 steps, frame 15 is halfway, frame 30 is at the end and
            // frame 31 releases.
            const float t = static_cast<float>(frame) / static_cast<float>(steps);
            in.MoveMouse(from + (to - from) * t);
        } else {
            in.ReleaseMouseButton(kLeftButton);
        }
    });
    return "ok: dragged " + WidgetLocator::Describe(from) + " to " + WidgetLocator::Describe(to) +
           " over " + std::to_string(steps) + " frames, " + FrameReport();
}

std::string ScriptInputDriver::MouseMove(const ScriptCommand& c) {
    input().MoveMouse(PointArg(c, 0));
    return "ok";
}

std::string ScriptInputDriver::MouseDown(const ScriptCommand& c) {
    const int button = c.args[0].value.As<int>();
    input().PressMouseButton(button);
    return std::string("ok: ") + ButtonName(button) + " button down";
}

std::string ScriptInputDriver::MouseUp(const ScriptCommand& c) {
    const int button = c.args[0].value.As<int>();
    input().ReleaseMouseButton(button);
    return std::string("ok: ") + ButtonName(button) + " button up";
}

std::string ScriptInputDriver::MouseWheel(const ScriptCommand& c) {
    input().ScrollMouse(c.args[0].value.As<float>());
    return "ok";
}

// --- keys and gamepad ---

std::string ScriptInputDriver::KeyDown(const ScriptCommand& c) {
    // The parser has already refused names that ParseKey does not know, so the optional holds a
    // value here.
    const engine::KeyCode key = *engine::InputNames::ParseKey(c.args[0].Text());
    input().PressKey(key);
    return "ok: " + std::string(engine::InputNames::KeyName(key)) + " down";
}

std::string ScriptInputDriver::KeyUp(const ScriptCommand& c) {
    const engine::KeyCode key = *engine::InputNames::ParseKey(c.args[0].Text());
    input().ReleaseKey(key);
    return "ok: " + std::string(engine::InputNames::KeyName(key)) + " up";
}

std::string ScriptInputDriver::Hold(const ScriptCommand& c) {
    const engine::KeyCode key = *engine::InputNames::ParseKey(c.args[0].Text());
    const int64_t frames = FramesFor(c.args[1].value.As<float>());
    engine::InputState& in = input();
    session_.RunFrames(frames, [&](int64_t frame) {
        if (frame == 0) in.PressKey(key);
    });
    // Let go after the last frame: the next frame sees the key come up.
    in.ReleaseKey(key);
    return "ok: held " + std::string(engine::InputNames::KeyName(key)) + " for " +
           std::to_string(frames) + " frames, " + FrameReport();
}

std::string ScriptInputDriver::Gamepad(const ScriptCommand& c) {
    const std::string& name = c.args[0].Text();
    const float value = c.args[1].value.As<float>();
    // Buttons are tried before axes, in the same order as in the parser's value check, so both
    // places agree on which rule a name falls under.
    if (auto button = engine::InputNames::ParseGamepadButton(name)) {
        if (value != 0.0f)
            input().PressGamepadButton(*button);
        else
            input().ReleaseGamepadButton(*button);
        return "ok: " + std::string(engine::InputNames::GamepadButtonName(*button)) +
               (value != 0.0f ? " pressed" : " released");
    }
    // Not a button, so it must be an axis: the parser lets no other gamepad name through.
    const engine::GamepadAxis axis = *engine::InputNames::ParseGamepadAxis(name);
    input().SetGamepadAxis(axis, value);
    return "ok: " + std::string(engine::InputNames::GamepadAxisName(axis)) + " = " +
           c.args[1].value.ToString();
}

}  // namespace app
