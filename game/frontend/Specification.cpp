/*
 * Registers Values by name so that scene data can fill it.
 */
#include "game/frontend/Specification.h"

#include "engine/reflection/Reflect.h"

HT_REFLECT(Specification, engine::Component) {
    type.Field("Values", &Specification::Values);
}
