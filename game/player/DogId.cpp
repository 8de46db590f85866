/*
 * Makes a dog model's number known to reflection as MyID.
 */
#include "game/player/DogId.h"

#include "engine/reflection/Reflect.h"

HT_REFLECT(DogId, engine::Component) {
    type.Field("MyID", &DogId::MyID);
}
