#include "packages/vehicle/VehicleControllerSettings.h"

// The settings are inline class-wide values; this file keeps the header compiled on its own.
