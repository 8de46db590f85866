/*
 * Steers a body to a target by pressing keys, in a loop that looks, decides and then lets one
 * frame run. Run supplies the loop, the limits and the messages, while derived bots supply where
 * the body is, when it has arrived and which keys to hold. Keys go through Hold, which remembers
 * what this bot pressed so that it can all be let go when the run or the bot ends.
 */
#include "app/KeyBot.h"

#include <cmath>

#include "app/HeadlessSession.h"
#include "app/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"

namespace app {

namespace {

// To a tenth, without a trailing ".0": "23.4", "60".
std::string OneDecimal(double value) {
    return NumberText(std::round(value * 10.0) / 10.0);
}

}  // namespace

KeyBot::KeyBot(HeadlessSession& session, std::string command)
    : session_(session), command_(std::move(command)) {}

KeyBot::~KeyBot() {
    // Reaches into the session's world, so both must outlive the bot.
    ReleaseKeys();
}

// Acts only on a change, so Steer may ask for the same key before every frame without pressing it
// again. Releasing a key this bot did not press does nothing.
void KeyBot::Hold(engine::KeyCode key, bool held) {
    engine::InputState& input = session_.world().Service<engine::InputState>();
    if (held && !held_.contains(key)) {
        input.PressKey(key);
        held_.insert(key);
    } else if (!held && held_.erase(key) > 0) {
        input.ReleaseKey(key);
    }
}

void KeyBot::ReleaseKeys() {
    engine::InputState& input = session_.world().Service<engine::InputState>();
    for (engine::KeyCode key : held_) input.ReleaseKey(key);
    held_.clear();
}

engine::Vector3 KeyBot::Aim(const engine::GameObject& target, const engine::Vector3&) {
    return target.transform().position();
}

float KeyBot::GroundDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

float KeyBot::GroundAngle(const engine::Vector3& forward, const engine::Vector3& position,
                          const engine::Vector3& target) {
    const float toX = target.x - position.x, toZ = target.z - position.z;
    // Right of a forward (x, z) on the ground is (z, -x): y is up, z ahead, x right.
    const float ahead = toX * forward.x + toZ * forward.z;
    // With forward (0, 1) and a target 3 m along x, ahead is 0 and right is 3, which gives 90
    // degrees. Both grow with the length of `forward`, so it need not be a unit vector.
    const float right = toX * forward.z - toZ * forward.x;
    return std::atan2(right, ahead) * engine::Mathf::Rad2Deg;
}

std::string KeyBot::Run(std::string_view path, float seconds) {
    const std::string where = command_ + " " + std::string(path) + ": ";
    engine::World& world = session_.world();
    const int64_t start = world.time().gameMicros;
    const auto budget = static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
    // Game time stands still at time scale 0 and the budget would never run out, so frames are
    // counted as well.
    const int64_t maxFrames = session_.MaxFramesFor(seconds);
    std::string error;
    float distance = 0.0f;
    bool arrived = false;
    int64_t frames = 0;
    session_.RunFramesWhile([&] {
        // Looked up again rather than kept, because the frame in between may have destroyed the
        // object.
        engine::GameObject* target = session_.FindObject(path);
        engine::Vector3 position, aim;
        if (!target) {
            error = "there is no object at " + std::string(path);
        } else if (error = Locate(position); error.empty()) {
            aim = Aim(*target, position);
            distance = GroundDistance(position, aim);
            arrived = Arrived(distance);
        }
        // Arrival is tested before the limits, so a body that gets there with the last permitted
        // frame still counts. Returning ahead of Steer means no key is pressed for a frame that
        // will not run.
        if (!error.empty() || arrived) return false;
        if (world.time().gameMicros - start >= budget || frames >= maxFrames) return false;
        Steer(position, aim);
        ++frames;
        return true;
    });
    // Done before any of the returns below, so failed runs let go of their keys too.
    ReleaseKeys();
    if (!error.empty()) return where + error;
    const double took = static_cast<double>(world.time().gameMicros - start) * 1e-6;
    if (!arrived && world.quitRequested())
        return where + "the game quit " + OneDecimal(distance) + " m away";
    if (!arrived)
        return where + "still " + OneDecimal(distance) + " m away after " + OneDecimal(took) + " s";
    // Written on success alone; after a failed run it still holds the text of an earlier one.
    report_ = "ok: arrived " + OneDecimal(distance) + " m from " + std::string(path) + " after " +
              OneDecimal(took) + " s";
    return {};
}

}  // namespace app
