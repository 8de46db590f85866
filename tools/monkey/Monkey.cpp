/*
 * Plays a game session by feeding it random input until a time limit passes or the game asks to
 * quit. Each turn draws a number to pick an action, notes it in the log, puts mouse, key or touch
 * state into the world's InputState and runs session frames so the game reacts. The actions share
 * one random stream and one clock of played time, so the order of the draws decides what a seed
 * replays.
 */
#include "tools/monkey/Monkey.h"

#include <array>
#include <functional>

#include "app/HeadlessSession.h"
#include "app/WidgetLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"
#include "engine/ui/Selectable.h"

namespace {

constexpr int kLeftButton = 0;
constexpr int kFinger = 0;

// The keys a player of the desktop build reaches for, the menu keys among them.
constexpr std::array kKeys{
    engine::KeyCode::W,         engine::KeyCode::A,          engine::KeyCode::S,
    engine::KeyCode::D,         engine::KeyCode::UpArrow,    engine::KeyCode::DownArrow,
    engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow, engine::KeyCode::Space,
    engine::KeyCode::LeftShift, engine::KeyCode::E,          engine::KeyCode::F,
    engine::KeyCode::G,         engine::KeyCode::H,          engine::KeyCode::L,
    engine::KeyCode::M,         engine::KeyCode::N,          engine::KeyCode::P,
    engine::KeyCode::Q,         engine::KeyCode::R,          engine::KeyCode::T,
    engine::KeyCode::Tab,       engine::KeyCode::Escape,     engine::KeyCode::Return,
    engine::KeyCode::Alpha1,    engine::KeyCode::Alpha2,     engine::KeyCode::F11,
};

// Walks depth first, parents before children. An inactive object ends the walk for its whole
// subtree, while an active one that is not interactable is only left out itself and its children
// are still visited. The resulting order matters, because a random index later picks from it.
void Collect(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* selectable = object.GetComponent<engine::Selectable>();
        selectable && selectable->IsInteractable())
        out.push_back(&object);
    for (engine::GameObject* child : object.children())
        if (child) Collect(*child, out);
}

}  // namespace

Monkey::Monkey(app::HeadlessSession& session, std::uint64_t seed, std::ostream& log)
    : session_(session), random_(seed), log_(log) {}

// Time and quit are checked only between actions, so the last action may run past `seconds`. The
// clock is not reset here, so a second call counts from the time already played.
void Monkey::Play(double seconds) {
    while (elapsed_ < seconds && !session_.world().quitRequested()) Act();
}

void Monkey::Act() {
    const int roll = random_.Range(0, 100);
    // Counted before the action runs, so the first log line carries number 1.
    ++actions_;
    // Out of 100 rolls, 45 try a click, 20 hold a key, 10 drag, 10 tap and 15 idle. When nothing
    // can be clicked, a roll such as 30 falls through to the next test and holds a key instead.
    if (roll < 45 && ClickSomething()) return;
    if (roll < 65) return HoldKey();
    if (roll < 75) return Drag();
    if (roll < 85) return TapAnywhere();
    Idle();
}

std::vector<std::pair<engine::GameObject*, engine::Vector2>> Monkey::Clickables() {
    std::vector<engine::GameObject*> widgets;
    for (engine::GameObject* root : session_.world().roots())
        if (root) Collect(*root, widgets);
    std::vector<std::pair<engine::GameObject*, engine::Vector2>> reachable;
    for (engine::GameObject* widget : widgets) {
        app::WidgetLocator::Spot spot;
        // An empty result from Locate means the spot was found; any other text drops the widget.
        if (!app::WidgetLocator::Locate(session_, widget->Path(), spot).empty()) continue;
        if (spot.hit && app::WidgetLocator::IsOn(*spot.hit, *widget))
            reachable.emplace_back(widget, spot.centre);
    }
    return reachable;
}

bool Monkey::ClickSomething() {
    const auto reachable = Clickables();
    if (reachable.empty()) return false;
    // The index relies on the integer Range leaving out its upper bound, as does the key choice in
    // HoldKey.
    const auto& pick = reachable[random_.Range(0, static_cast<int>(reachable.size()))];
    engine::GameObject* widget = pick.first;
    const engine::Vector2 centre = pick.second;  // a lambda below takes it (not a binding)
    // The path is read and logged before any frame runs, since the click may change the scene the
    // widget belongs to.
    Note("click " + widget->Path() + " at " + app::WidgetLocator::Describe(centre));
    engine::InputState& in = session_.world().Service<engine::InputState>();
    // Press and release fall in separate frames, so the game sees the button down for one frame
    // before it goes up.
    session_.RunFrames(2, [&](int64_t frame) {
        if (frame == 0) {
            in.MoveMouse(centre);
            in.PressMouseButton(kLeftButton);
        } else {
            in.ReleaseMouseButton(kLeftButton);
        }
    });
    elapsed_ += 2.0 / session_.fps();
    return true;
}

void Monkey::HoldKey() {
    const engine::KeyCode key = kKeys[random_.Range(0, static_cast<int>(kKeys.size()))];
    const double seconds = random_.Range(0.05f, 2.5f);
    Note("hold " + std::string(engine::InputNames::KeyName(key)) + " " + std::to_string(seconds) +
         " s");
    engine::InputState& in = session_.world().Service<engine::InputState>();
    in.PressKey(key);
    session_.RunRealSeconds(seconds);
    in.ReleaseKey(key);
    // The key goes up after the held frames are done, so one more frame runs with it released
    // before the next action starts.
    session_.RunFrames(1);
    elapsed_ += seconds;
}

void Monkey::Drag() {
    const engine::Vector2 from = RandomPoint();
    const engine::Vector2 to = RandomPoint();
    // At least 2, which keeps the division below away from zero and leaves room for a Moved step
    // between Began and Ended.
    const int frames = random_.Range(2, 40);
    Note("drag " + app::WidgetLocator::Describe(from) + " to " + app::WidgetLocator::Describe(to) +
         " in " + std::to_string(frames) + " frames");
    engine::InputState& in = session_.world().Service<engine::InputState>();
    // One frame more than `frames`, so that t reaches both 0 and 1. With frames = 4, t runs 0,
    // 0.25, 0.5, 0.75, 1: Began, three Moved, then Ended exactly at `to`.
    session_.RunFrames(frames + 1, [&](int64_t frame) {
        const float t = static_cast<float>(frame) / static_cast<float>(frames);
        const engine::Vector2 at = from + (to - from) * t;
        const auto phase = frame == 0        ? engine::TouchPhase::Began
                           : frame == frames ? engine::TouchPhase::Ended
                                             : engine::TouchPhase::Moved;
        in.Touch(kFinger, phase, at);
    });
    elapsed_ += static_cast<double>(frames + 1) / session_.fps();
}

void Monkey::TapAnywhere() {
    const engine::Vector2 at = RandomPoint();
    Note("tap " + app::WidgetLocator::Describe(at));
    engine::InputState& in = session_.world().Service<engine::InputState>();
    session_.RunFrames(2, [&](int64_t frame) {
        in.Touch(kFinger, frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Ended, at);
    });
    elapsed_ += 2.0 / session_.fps();
}

void Monkey::Idle() {
    const double seconds = random_.Range(0.1f, 3.0f);
    Note("wait " + std::to_string(seconds) + " s");
    session_.RunRealSeconds(seconds);
    elapsed_ += seconds;
}

engine::Vector2 Monkey::RandomPoint() {
    // Braces evaluate left to right, so x is always drawn before y and a seed gives the same
    // points.
    return {random_.Range(0.0f, static_cast<float>(engine::Screen::width())),
            random_.Range(0.0f, static_cast<float>(engine::Screen::height()))};
}

void Monkey::Note(const std::string& what) {
    // Time is cut, not rounded, to tenths: 12.37 prints as 12.3. It is the action's start time, as
    // callers add their duration afterwards.
    log_ << "[" << actions_ << " t=" << static_cast<int>(elapsed_ * 10) / 10.0 << "] " << what
         << '\n';
}
