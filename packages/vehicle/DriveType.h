#pragma once

// Which wheels the engine turns.
enum class DriveType { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };
