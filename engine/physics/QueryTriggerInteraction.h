#pragma once

namespace engine {

// Whether a ray cast, sphere cast or overlap query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // Physics::queriesHitTriggers() decides (true unless changed)
    Ignore = 1,
    Collide = 2,
};

}  // namespace engine
