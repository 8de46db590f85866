/*
 * Registers the light's settings; its lit state is not registered.
 */
#include "packages/vehicle/CarLight.h"

#include "engine/reflection/Reflect.h"

HT_REFLECT(CarLight, engine::Component) {
    type.Field("kind", &CarLight::kind);
    type.Field("intensity", &CarLight::intensity);
}
