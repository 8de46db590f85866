#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/UiIconNames.h"

namespace engine {

// Scene data writes the stored amount directly.
struct ImageFields {
    static constexpr auto fillAmount = &Image::fillAmount_;
};

void Image::Awake() {
    // "icon:" sprites are symbols the UI draws in code, not textures.
    if (!sprite.empty() && !sprite.starts_with(UiIconNames::kSpritePrefix))
        TextureLibrary::Shared().WarnIfUnknownSprite(sprite, gameObject().Path() + ": Image");
}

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
