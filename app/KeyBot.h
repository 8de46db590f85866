#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace app {

class HeadlessSession;

// A QA bot that plays with the keyboard only: before every frame it looks where its body is,
// presses and releases keys to steer it towards a target object, and stops when it has
// arrived or its game time is up. Whatever it pressed is released when it finishes.
class KeyBot {
  public:
    static constexpr float kDefaultSeconds = 60.0f;

    virtual ~KeyBot();
    KeyBot(const KeyBot&) = delete;
    KeyBot& operator=(const KeyBot&) = delete;

    // Runs frames until arrived at the object at `path` (found anew every frame) or `seconds`
    // of game time have gone. "" when it arrived, otherwise what went wrong.
    std::string Run(std::string_view path, float seconds);
    // After a successful run: where it ended, for the transcript.
    const std::string& report() const { return report_; }

  protected:
    // `command` names the bot in its messages ("walk-to").
    KeyBot(HeadlessSession& session, std::string command);

    // The body the bot moves, found again every frame; "" or why there is none.
    virtual std::string Locate(engine::Vector3& position) = 0;
    // The point of the target the bot heads for and measures to; its position by default.
    virtual engine::Vector3 Aim(const engine::GameObject& target, const engine::Vector3& from);
    virtual bool Arrived(float distance) const = 0;
    // Holds the keys that take the body towards `target` in the coming frame.
    virtual void Steer(const engine::Vector3& position, const engine::Vector3& target) = 0;

    void Hold(engine::KeyCode key, bool held);
    // Ground distance: heights of bodies and targets differ (a car's origin, a sign's pole).
    static float GroundDistance(const engine::Vector3& a, const engine::Vector3& b);
    // Degrees from `forward` to the way to `target` seen from `position`, on the ground;
    // positive to the right.
    static float GroundAngle(const engine::Vector3& forward, const engine::Vector3& position,
                             const engine::Vector3& target);

    HeadlessSession& session_;

  private:
    void ReleaseKeys();

    std::string command_;
    std::string report_;
    std::set<engine::KeyCode> held_;
};

}  // namespace app
