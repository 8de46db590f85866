#pragma once

namespace engine {

// How Rigidbody::AddForce and AddTorque read their argument.
enum class ForceMode {
    Force = 0,           // newtons, spread over the coming step: dv = F / m * dt
    Acceleration = 1,    // m/s², mass ignored: dv = a * dt
    Impulse = 2,         // N·s, at once: dv = J / m
    VelocityChange = 3,  // m/s, at once, mass ignored
};

}  // namespace engine
