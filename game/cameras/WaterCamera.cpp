#include "game/cameras/WaterCamera.h"

#include "engine/reflection/Reflect.h"

HT_REFLECT(WaterCamera, engine::Component) {
    type.Field("effectActive", &WaterCamera::effectActive);
}
