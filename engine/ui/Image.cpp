#include "engine/ui/Image.h"

#include "engine/reflection/Reflect.h"

namespace engine {

// Scene data writes the stored amount directly.
struct ImageFields {
    static constexpr auto fillAmount = &Image::fillAmount_;
};

HT_REFLECT(Image, Graphic) {
    type.Field("sprite", &Image::sprite);
    type.Field("icon", &Image::icon);
    type.Field("type", &Image::type);
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillClockwise", &Image::fillClockwise);
    type.Field("preserveAspect", &Image::preserveAspect);
    type.Field("fillAmount", ImageFields::fillAmount);
    type.Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
