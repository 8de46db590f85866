#pragma once

// The preference keys the vehicle package reads and writes. The game's own list of save keys
// names these too, so each is spelled once.
struct VehicleSaveKeys {
    static constexpr const char* kNitroCharges = "NosCount";
    static constexpr const char* kControls = "Controls";
};
