/*
 * Leans car body parts by how their car accelerates. Apply runs once a frame: it records each
 * part's modelled pose on first sight, has Measure update each car once, and rebuilds the poses of
 * parts whose car changed enough. Measure compares a car with its state from the frame before, so
 * gaps restart it.
 */
#include "engine/render/BodyLeanScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BodyLean.h"

namespace engine {

namespace {

constexpr int64_t kSweepFrames = 300;

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, 0.0f, v.z).normalized();
}

}  // namespace

void BodyLeanScene::Measure(const Transform& car, Car& state, int64_t frame, float seconds) const {
    const Vector3 position = car.position();
    const Vector3 forward = Flat(car.forward());
    // The fresh state has zero lean and `moved` set, so the parts go back to their modelled pose.
    if (state.frame != frame - 1) {  // new, or back in sight: nothing to compare with yet
        state = Car{};
        state.lastPosition = position;
        state.lastForward = forward;
        state.frame = frame;
        return;
    }
    const float speed = Vector3::Dot(position - state.lastPosition, forward) / seconds;
    // Turning right (seen from above, y up) is a positive cross product's y.
    const float turn = Vector3::Cross(state.lastForward, forward).y;
    // For unit vectors the cross product is the sine of the turn; the clamp keeps rounding from
    // pushing asin out of range. At 10 m/s, turning 0.02 rad in 0.02 s is 1 rad/s, or 10 m/s²
    // sideways.
    const float yawRate = std::asin(std::clamp(turn, -1.0f, 1.0f)) / seconds;
    // Makes smoothing independent of frame rate: a 0.02 s frame closes about 9.5% of the gap.
    const float blend = 1.0f - std::exp(-seconds / kSmoothingSeconds);
    state.sideways += (speed * yawRate - state.sideways) * blend;
    state.along += ((speed - state.lastSpeed) / seconds - state.along) * blend;
    state.lastPosition = position;
    state.lastForward = forward;
    state.lastSpeed = speed;
    state.frame = frame;
    // Compared with what was last shown, not with the last frame, so slow drift still adds up to a
    // visible change.
    state.moved = std::abs(state.sideways - state.shownSideways) > kChangeToShow ||
                  std::abs(state.along - state.shownAlong) > kChangeToShow;
}

void BodyLeanScene::Apply(World& world) {
    const int64_t frame = world.time().frameCount;
    const float seconds = static_cast<float>(world.time().deltaMicros) * 1e-6f;
    // A second call in one frame has nothing new to measure, and a zero step would divide by zero.
    if (frame == lastFrame_ || seconds <= 0.0f) return;
    lastFrame_ = frame;
    for (BodyLean* lean : world.FindObjectsOfType<BodyLean>()) {
        if (!lean->isActiveAndEnabled()) continue;
        Transform& part = lean->transform();
        auto [found, added] = parts_.try_emplace(lean);
        Part& modelled = found->second;
        // Every later pose is computed from this one, so turns never pile up.
        if (added) {
            const Rigidbody* body = lean->GetComponentInParent<Rigidbody>();
            modelled = {part.localPosition(), part.localRotation(),
                        body ? &body->transform() : nullptr};
        }
        if (!modelled.car) continue;
        Car& car = cars_[modelled.car];
        if (car.frame != frame) Measure(*modelled.car, car, frame, seconds);
        // A part just added is posed even when its car is steady.
        if (!car.moved && !added) continue;
        const Quaternion turn = lean->LeanFor(car.sideways, car.along);
        part.SetLocalPosition(lean->pivot + turn * (modelled.position - lean->pivot));
        part.SetLocalRotation(turn * modelled.rotation);
    }
    for (auto& [transform, car] : cars_)
        if (car.frame == frame && car.moved) {
            car.shownSideways = car.sideways;
            car.shownAlong = car.along;
        }
    if (frame % kSweepFrames == 0) Forget(world);
}

// Drops what was kept for parts and cars that have gone.
void BodyLeanScene::Forget(const World& world) {
    std::unordered_map<const BodyLean*, Part> parts;
    std::unordered_map<const Transform*, Car> cars;
    for (const BodyLean* lean : world.FindObjectsOfType<BodyLean>(true)) {
        auto found = parts_.find(lean);
        if (found == parts_.end()) continue;
        parts.insert(*found);
        // Parts share cars, and inserting one already kept does nothing.
        if (auto car = cars_.find(found->second.car); car != cars_.end()) cars.insert(*car);
    }
    parts_ = std::move(parts);
    cars_ = std::move(cars);
}

}  // namespace engine
