#pragma once

// How the chase camera shows its car: from behind, or from fixed spots (or a slow orbit).
enum class CarCameraMode { ThirdPerson = 0, Cinematic = 1 };
