/*
 * Multiplies a graphic's own alpha by its canvas groups' fade, and registers the fields shared by
 * concrete graphics.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflection/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaAt(gameObject());
}

HT_REFLECT(Graphic, Component) {
    type.Abstract();
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
