/*
 * Builds a whole burst within one PlayerMe call: SpawnOne finishes placing, sizing and pushing a
 * copy before the next one is made. No list of copies is kept, because each is given its removal
 * time as soon as it is placed. A second call therefore adds its copies to those still alive.
 */
#include "game/gameplay/CheckpointEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(CheckpointEffect, engine::Component) {
    using E = CheckpointEffect;
    type.Field("BurstTemplate", &E::BurstTemplate);
    type.Field("Num", &E::Num);
    type.Field("Scale", &E::Scale);
    type.Field("LifeTimeObject", &E::LifeTimeObject);
    type.Field("ForewordforceSpeed", &E::ForewordforceSpeed);
    type.Field("RandomScale", &E::RandomScale);
    type.Method("PlayerMe", &E::PlayerMe);
}

void CheckpointEffect::PlayerMe() {
    if (!BurstTemplate) return;
    for (int i = 0; i < Num; ++i) SpawnOne();
}

void CheckpointEffect::SpawnOne() {
    engine::Random& random = world().random();
    // Tenths of a unit: up to a unit to either side, and up to two above.
    const float x = random.Range(-10.0f, 10.0f) / 10.0f;
    const float y = random.Range(-10.0f, 20.0f) / 10.0f;
    const float z = random.Range(-10.0f, 10.0f) / 10.0f;
    engine::GameObject& copy = world().Instantiate(*BurstTemplate);
    copy.transform().SetPositionAndRotation(transform().position() + engine::Vector3{x, y, z},
                                            random.RotationUniform());
    world().Destroy(copy, LifeTimeObject);
    // One number serves all three axes, so a copy keeps its proportions. With RandomScale a Scale
    // of 3 gives sizes from 1 to 3.
    const float size = RandomScale ? random.Range(1.0f, Scale) : Scale;
    copy.transform().SetLocalScale({size, size, size});
    // A template without a Rigidbody still appears, but unpushed.
    if (auto* body = copy.GetComponent<engine::Rigidbody>())
        body->AddForce(copy.transform().forward() * ForewordforceSpeed, engine::ForceMode::Impulse);
}
