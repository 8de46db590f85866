/*
 * Pushes this car's distance and height to the chase cameras found in the world, whichever car
 * each one is following at the time.
 */
#include "packages/vehicle/CarCameraSettings.h"

#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "packages/vehicle/CarCamera.h"

void CarCameraSettings::ApplyToCamera() {
    for (CarCamera* camera : world().FindObjectsOfType<CarCamera>())
        camera->ApplySettings(distance, height);
}

HT_REFLECT(CarCameraSettings, engine::Component) {
    type.Field("distance", &CarCameraSettings::distance);
    type.Field("height", &CarCameraSettings::height);
    type.Method("ApplyToCamera", &CarCameraSettings::ApplyToCamera);
}
