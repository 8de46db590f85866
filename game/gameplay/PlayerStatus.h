#pragma once

#include <cstdint>

// Whether the player walks or drives; stored as a 32-bit integer.
enum class PlayerStatus : std::int32_t {
    ThirdPerson = 0,
    CarDriving = 1,
    BikeDriving = 2,  // never set: anything but ThirdPerson counts as driving
};
