/*
 * Keeps a fixed pool of flake objects moving in a box centred on `follow`, or on its own object
 * when that is null. OnEnable creates and scatters the pool, Update moves and wraps each flake,
 * and OnDisable destroys the objects. The position in each Flake record is the one Update works
 * from; the object's transform just receives a copy.
 */
#include "game/gameplay/SnowFall.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"

HT_REFLECT(SnowFall, engine::Component) {
    using S = SnowFall;
    type.Field("follow", &S::follow);
    type.Field("flakes", &S::flakes);
    type.Field("seed", &S::seed);
    type.Field("area", &S::area);
    type.Field("fallSpeed", &S::fallSpeed);
    type.Field("drift", &S::drift);
    type.Field("flakeSize", &S::flakeSize);
    type.Field("materialName", &S::materialName);
}

void SnowFall::OnEnable() {
    engine::Random random(static_cast<std::uint64_t>(seed));
    engine::Material* material =
        materialName.empty()
            ? nullptr
            : &world().Service<engine::MaterialLibrary>().GetOrCreate(materialName, "Unlit");
    const engine::Vector3 centre = Centre();
    for (int i = 0; i < flakes; ++i) {
        engine::GameObject& object = world().CreateObject("Flake", &gameObject());
        object.transform().SetLocalScale({flakeSize, flakeSize, flakeSize});
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.sharedMaterial = material;
        // Braced initialisation runs left to right, so a flake draws x, y, z and then its phase.
        // Changing that order changes the snow a given seed produces.
        const engine::Vector3 offset{random.Range(-area.x / 2, area.x / 2),
                                     random.Range(-area.y / 2, area.y / 2),
                                     random.Range(-area.z / 2, area.z / 2)};
        object.transform().SetPosition(centre + offset);
        flakes_.push_back({&object, centre + offset, random.Range(0.0f, 6.2831853f)});
    }
}

void SnowFall::OnDisable() {
    for (const Flake& flake : flakes_)
        if (!flake.object->destroyed()) world().Destroy(*flake.object);
    flakes_.clear();
}

engine::Vector3 SnowFall::Centre() const {
    return follow ? follow->position() : transform().position();
}

// Into [-size / 2, size / 2).
float SnowFall::Wrap(float value, float size) {
    // With size 18, a value of -9.5 gives floor(-0.03) = -1 and comes back as 8.5, so a flake
    // leaving the bottom re-enters at the top. `size` must not be zero.
    return value - size * std::floor(value / size + 0.5f);
}

// Flakes fall in the world and wrap round the box about the camera, so a camera that moves
// or jumps (a car reset, a level start) still stands inside the snow.
void SnowFall::Update() {
    const float dt = engine::Time::deltaTime();
    clock_ += dt;
    const engine::Vector3 centre = Centre();
    for (Flake& flake : flakes_) {
        engine::Vector3 offset = flake.position - centre;
        // The phase offsets each flake's sine, so they do not all sway the same way together.
        offset.x = Wrap(offset.x + drift * std::sin(clock_ + flake.phase) * dt, area.x);
        offset.y = Wrap(offset.y - fallSpeed * dt, area.y);
        // Nothing moves a flake along z; this wrap is for the centre's own movement.
        offset.z = Wrap(offset.z, area.z);
        flake.position = centre + offset;
        // Set in world space each frame, so movement of the parent object does not carry the
        // flakes along.
        flake.object->transform().SetPosition(flake.position);
    }
}
