#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace app {
class HeadlessSession;
}  // namespace app

// Random player input over every screen: clicks on whatever a player could click, held keys,
// drags, stray taps and idle spells, all through the input path a window feeds. Seeded, so a
// run that breaks is replayed by its seed; every action is written to `log` as it is taken.
class Monkey {
  public:
    Monkey(app::HeadlessSession& session, std::uint64_t seed, std::ostream& log);

    // Plays until `gameSeconds` of real (frame) time have passed or the game quits.
    void Play(double seconds);
    int actions() const { return actions_; }
    double elapsed() const { return elapsed_; }

  private:
    void Act();
    bool ClickSomething();
    void HoldKey();
    void Drag();
    void TapAnywhere();
    void Idle();
    // Widgets a pointer would really reach now: active, interactable, topmost at their centre.
    std::vector<std::pair<engine::GameObject*, engine::Vector2>> Clickables();
    engine::Vector2 RandomPoint();
    void Note(const std::string& what);

    app::HeadlessSession& session_;
    engine::Random random_;
    std::ostream& log_;
    double elapsed_ = 0.0;
    int actions_ = 0;
};
