/*
 * Registers the lamp's fields by name for reflection and picks the colour its lens is drawn in.
 */
#include "engine/render/Lamp.h"

#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(Lamp, Component) {
    type.Field("color", &Lamp::color);
    type.Field("size", &Lamp::size);
    type.Field("dimShare", &Lamp::dimShare);
    type.Field("alwaysLit", &Lamp::alwaysLit);
    type.Field("role", &Lamp::role);
    type.Field("lit", &Lamp::lit);
}

Color Lamp::drawnColor() const {
    if (shining()) return color;
    // Alpha stays as it is, so an unlit lens gets darker, not more transparent.
    return {color.r * dimShare, color.g * dimShare, color.b * dimShare, color.a};
}

}  // namespace engine
