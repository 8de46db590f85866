#pragma once

enum class PedestrianState {
    Walking = 0,
    Idle = 1,     // a pause at a waypoint
    Knocked = 2,  // hit by a car: down, the body free, until it recovers or goes
};
