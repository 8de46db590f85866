/*
 * Registers both distance limits with reflection by name, without behaviour of its own.
 */
#include "game/cameras/CarAngale.h"

#include "engine/reflection/Reflect.h"

HT_REFLECT(CarAngale, engine::Component) {
    type.Field("maxDistance", &CarAngale::maxDistance);
    type.Field("minDistance", &CarAngale::minDistance);
}
