#pragma once

// How the player steers: the values are those of the "Controls" preference.
enum class CarControlMode { ArrowButtons = 0, SteeringWheel = 1, Tilt = 2 };
