#include "app/WalkToBot.h"

#include <cmath>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "packages/character/ThirdPersonController.h"

namespace app {

namespace {

// The ground direction walking "forward" takes: the camera's view, as the controller reads it.
engine::Vector3 WalkForward(const ThirdPersonController& walker) {
    const engine::Transform* camera = walker.CameraTransform;
    if (!camera) {
        if (const engine::Camera* main = engine::Camera::main()) camera = &main->transform();
    }
    if (!camera) return engine::Vector3::Forward();
    engine::Vector3 forward = camera->forward();
    if (std::hypot(forward.x, forward.z) < 1e-4f) forward = camera->up();
    return forward;
}

}  // namespace

std::string WalkToBot::Locate(engine::Vector3& position) {
    walker_ = nullptr;
    for (ThirdPersonController* c : session_.world().FindObjectsOfType<ThirdPersonController>()) {
        if (c->isActiveAndEnabled()) {
            walker_ = c;
            break;
        }
    }
    if (!walker_) return "no character is on foot";
    position = walker_->transform().position();
    return {};
}

engine::Vector3 WalkToBot::Aim(const engine::GameObject& target, const engine::Vector3& from) {
    // The box of its solid colliders, or of its trigger zones when it is only a zone.
    for (const bool triggers : {false, true}) {
        bool any = false;
        engine::Bounds box;
        for (const engine::Collider* c : target.GetComponentsInChildren<engine::Collider>()) {
            if (c->isTrigger != triggers || !c->inSimulation()) continue;
            if (!any) box = c->bounds();
            box.Encapsulate(c->bounds());
            any = true;
        }
        if (any) {
            intoZone_ = triggers;
            if (triggers) return IntoZone(target, box, from);
            return box.ClosestPoint(from);
        }
    }
    intoZone_ = false;
    return target.transform().position();
}

engine::Vector3 WalkToBot::IntoZone(const engine::GameObject& target, const engine::Bounds& box,
                                    const engine::Vector3& from) {
    // A turned zone's axis-aligned box is larger than the zone: in the box's corners the walker
    // is not in the zone yet, so it makes for the middle until a zone of the target holds it.
    const engine::Vector3 chest = from + engine::Vector3{0.0f, kChestHeight, 0.0f};
    for (const engine::Collider* c :
         engine::Physics::OverlapSphere(chest, kChestRadius, engine::LayerMask::kEverything,
                                        engine::QueryTriggerInteraction::Collide))
        if (c->isTrigger && c->gameObject().transform().IsChildOf(target.transform())) return from;
    const engine::Vector3 closest = box.ClosestPoint(chest);
    return GroundDistance(closest, chest) > 0.0f ? closest : box.center;
}

void WalkToBot::Steer(const engine::Vector3& position, const engine::Vector3& target) {
    // One of eight directions, 45 degrees apart: 0 ahead, 2 right, 4 behind, 6 left.
    const float angle = GroundAngle(WalkForward(*walker_), position, target);
    const int sector = (static_cast<int>(std::lround(angle / 45.0f)) + 8) % 8;
    Hold(engine::KeyCode::W, sector == 7 || sector == 0 || sector == 1);
    Hold(engine::KeyCode::D, sector >= 1 && sector <= 3);
    Hold(engine::KeyCode::S, sector >= 3 && sector <= 5);
    Hold(engine::KeyCode::A, sector >= 5 && sector <= 7);
}

}  // namespace app
