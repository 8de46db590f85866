#pragma once

// What switches a car light on: the lights switch, the brake input, or reversing.
enum class CarLightKind { Headlight = 0, BrakeLight = 1, ReverseLight = 2 };
